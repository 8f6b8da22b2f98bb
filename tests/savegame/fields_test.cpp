// The walk over every saved field, and the changes that the structure-aware fuzz
// target makes through it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "savegame/fields.h"
#include "savegame/games.h"
#include "support/state_mutator.h"

namespace tarnwick::savegame {
namespace {

// Every instance of every field, by its path.
struct PathCounter {
  std::map<std::string, uint64_t> counts;
  // Records and fixed arrays: they change through their fields, or as a whole
  // by a copy of another instance.
  std::map<std::string, bool> whole;
  template <typename T>
  void visit(const FieldPath& path, T&) {
    ++counts[path.text()];
    whole[path.text()] = SavedRecord<T> || IsArray<T>::value || std::is_same_v<T, Point> ||
                         std::is_same_v<T, Duration> || std::is_same_v<T, Isaac32>;
  }
};

std::map<std::string, uint64_t> field_counts(State& s) {
  PathCounter counter;
  walk_state(counter, s);
  return counter.counts;
}

TEST(SavedFields, EachFieldIsNamedByItsPathAndCountedOncePerInstance) {
  State s = testing::busy_game();
  s.player.perpetrator.reset();
  uint64_t monsters = 0;
  uint64_t living = 0;
  uint64_t items = 0;
  for (const auto& [key, chunk] : s.world.chunks) {
    monsters += chunk.monsters.size();
    living += chunk.level.monster_map.size();
    for (const Cell& cell : chunk.level.cells) items += cell.items.size();
  }
  ASSERT_GT(monsters, 0u);
  ASSERT_GT(items, 0u);
  const uint64_t chunks = s.world.chunks.size();
  const std::map<std::string, uint64_t> counts = field_counts(s);
  const std::pair<std::string, uint64_t> expected[] = {
      {"player", 1},
      {"player.pos.x", 1},
      {"player.mind.value.max", 1},
      {"player.inventory[].modifier.#1.state_of_mind", 1},
      {"world.chunks", 1},
      {"world.chunks[]", chunks},
      {"world.chunks[].rng.results[]", chunks * Isaac32::kWords},
      {"world.chunks[].level.cells[]", chunks * 1024},
      {"world.chunks[].level.cells[].items[].kind", items},
      {"world.chunks[].monsters[].blockers.bits", monsters},
      {"world.chunks[].level.monster_map[]", living},
      {"keys.queue[].code", 2},
      {"commands[]", 2},
      {"screen_fade.some.timer.remaining.nanos", 1},
      {"victory_npc.some.monster_index", 1},
      {"windows.stack[]", 3},
      {"reveal_map", 1},
  };
  for (const auto& [path, count] : expected) {
    auto it = counts.find(path);
    ASSERT_NE(it, counts.end()) << path;
    EXPECT_EQ(it->second, count) << path;
  }
  // An option that is empty has nothing below it; the perpetrator is a whole monster.
  EXPECT_EQ(counts.count("player.perpetrator"), 1u);
  EXPECT_EQ(counts.count("player.perpetrator.some"), 0u);
}

// Every field of a game with something in every option and queue can be
// changed, and the change reaches the file.
TEST(SavedFields, TheMutatorChangesEveryFieldThatItDraws) {
  State game = testing::small_busy_game();
  game.player.perpetrator = game.world.chunks.begin()->second.monsters.at(0);
  const std::vector<uint8_t> original = serialize_state(game);
  std::map<std::string, bool> reached;
  fuzzing::Random rng(7);
  for (int i = 0; i < 8000; ++i) {
    ByteReader reader(original);
    State s = std::move(read_state_le(reader).value());
    const std::string field = fuzzing::change_one_field(s, rng);
    if (field.empty()) continue;
    // A change that the draw made must show in the bytes (a fraction may reduce
    // to the same value, a copy may equal what was there: those report no change).
    EXPECT_TRUE(serialize_state(s) != original) << field;
    reached[field] = true;
  }
  PathCounter fields;
  walk_state(fields, game);
  for (const auto& [path, count] : fields.counts) {
    if (fields.whole[path]) continue;
    EXPECT_TRUE(reached.contains(path)) << path << " was never changed";
  }
  EXPECT_TRUE(reached.contains("world.chunks[].monsters[].blockers.bits"));
  EXPECT_TRUE(reached.contains("windows.stack"));
  EXPECT_TRUE(reached.contains("player.pos.x"));
}

// An element can own far more than its own size: copies of a long message
// window add at most 4 MiB to the file, and a copy that reaches the limit comes
// close to it. (Counted by its own size alone, 4 MiB / sizeof(Window) copies of
// this window would add about 100 MB.)
TEST(SavedFields, ACopiedElementAddsAtMostFourMebibytesToTheFile) {
  const std::vector<Window> stack(3, Window::message(std::string(1000, 'M')));
  const uint64_t before = encoded_size(stack);
  const uint64_t each = encoded_size(stack.front());
  fuzzing::Random rng(11);
  uint64_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    std::vector<Window> changed = stack;
    if (!fuzzing::change_length(changed, rng) || changed.size() <= stack.size()) continue;
    const uint64_t growth = encoded_size(changed) - before;
    ASSERT_LE(growth, uint64_t{4'194'304}) << changed.size() - stack.size() << " copies";
    largest = std::max(largest, growth);
  }
  EXPECT_GT(largest, uint64_t{4'194'304} - each);
}

}  // namespace
}  // namespace tarnwick::savegame

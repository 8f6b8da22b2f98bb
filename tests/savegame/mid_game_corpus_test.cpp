// The mid-game saves of the fuzz target that changes saved fields. The writer is
// not part of the normal run:
//   build/release/tarnwick_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteMidGameCorpus*'
// It plays the same games from the same seeds (the bytes of a hash map may come
// in another order); write them again when the format or the game's rules change. The committed files must still load and show their situation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "savegame/mid_game_saves.h"
#include "savegame/savegame.h"

namespace tarnwick::savegame::testing {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(TARNWICK_SOURCE_DIR) / "fuzz/corpus";
// The decoding target starts from them too (and the loaded-game target shares its corpus).
constexpr std::string_view kTargets[] = {"mutated_save_fuzz", "savegame_fuzz"};

std::filesystem::path corpus_file(std::string_view target, std::string_view name) {
  return kCorpus / target / (std::string(name) + ".sav");
}

TEST(MidGameCorpus, DISABLED_WriteMidGameCorpus) {
  for (const Situation& situation : kSituations) {
    std::optional<State> game = play_to(situation);
    ASSERT_TRUE(game.has_value()) << situation.name << " never came up";
    const std::vector<uint8_t> bytes = serialize_state(as_saved(std::move(*game)));
    for (std::string_view target : kTargets) {
      std::ofstream out(corpus_file(target, situation.name), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      ASSERT_TRUE(out.good()) << situation.name;
    }
  }
}

TEST(MidGameCorpus, EverySaveLoadsAndShowsItsSituation) {
  for (const Situation& situation : kSituations) {
    SCOPED_TRACE(situation.name);
    std::ifstream in(corpus_file("mutated_save_fuzz", situation.name), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    // The chunks around the player, not all that the game has made.
    EXPECT_LT(bytes.size(), 250'000u);
    ByteReader reader(bytes);
    Decoded<State> decoded = read_state_le(reader);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(find_load_fault(decoded.value()), std::nullopt);
    EXPECT_TRUE(situation.shows(decoded.value()));
    EXPECT_TRUE(decoded.value().windows.top().is(Window::Kind::MainMenu));
  }
}

}  // namespace
}  // namespace tarnwick::savegame::testing

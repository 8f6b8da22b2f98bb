#include "new_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSide = 1'073'741'824;
constexpr Point kWorldSize{kSide, kSide};
// The width is the 30 cells of map plus the 17 of the panel; new_game_with_seed stops on another
// sum, as the death test shows.
constexpr Point kDisplaySize{47, 30};

State game_from_seed(uint32_t seed, bool invincible = false) {
  return new_game_with_seed(seed, kWorldSize, 30, 17, kDisplaySize, false, ReplayLog(), invincible);
}

// Distance in steps with diagonals allowed: from {0, 0} to {-4, 5} it is 5, so the cells within k
// form a square.
int32_t chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Visits (2k + 1) squared cells row by row, 81 by 81 for k = 40, and the sorted comparison with
// all_items relies on that order. A failed assertion returns from this function alone, so a
// missing cell ends the walk but not the calling test.
template <typename F>
void for_each_cell(const World& world, Point center, int32_t k, F&& visit) {
  for (int32_t y = center.y - k; y <= center.y + k; ++y) {
    for (int32_t x = center.x - k; x <= center.x + k; ++x) {
      const Cell* cell = world.cell({x, y});
      ASSERT_NE(cell, nullptr) << debug_text(Point{x, y});
      visit(Point{x, y}, *cell);
    }
  }
}

// Recognised by comparing whole items, so its values must differ from those of StartArea::dose().
const Item kStartDose{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2};
const Item kFood{ItemKind::Food, Modifier::Attribute{0, 10}, 0};

TEST(NewGameTest, TheSameSeedGivesTheSameGame) {
  for (uint32_t seed : {0u, 1u, 77'777u, 4'294'967'295u}) {
    State a = game_from_seed(seed);
    State b = game_from_seed(seed);
    EXPECT_TRUE(a.saved_fields() == b.saved_fields()) << seed;
    EXPECT_TRUE(a.world == b.world) << seed;
    EXPECT_EQ(a.rng, b.rng) << seed;
    // The generators go on alike too.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.rng.next_u32(), b.rng.next_u32());
  }
  EXPECT_FALSE(game_from_seed(5).world == game_from_seed(6).world);
}

TEST(NewGameTest, EveryCallDrawsANewSeed) {
  State a = new_game(kWorldSize, 30, 17, kDisplaySize, false, false);
  State b = new_game(kWorldSize, 30, 17, kDisplaySize, false, false);
  EXPECT_NE(a.seed, b.seed);
  EXPECT_EQ(a.world.seed, a.seed);
  EXPECT_FALSE(a.world == b.world);
}

// Seeds that grow trees on all eight cells around the start (1047 is the first),
// and ones beside them that do not.
TEST(NewGameTest, ADrawnSeedThatWallsInTheStartIsDrawnAgain) {
  for (uint32_t seed : {1047u, 1048u, 0u}) {
    const State game = game_from_seed(seed);
    int32_t open = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) open += game.world.cell({dx, dy})->tile.kind == TileKind::Empty ? 1 : 0;
      }
    }
    EXPECT_EQ(start_walled_in(seed, kWorldSize), open == 0) << seed << " has " << open << " open neighbours";
  }
  EXPECT_TRUE(start_walled_in(1047, kWorldSize));
  // The given seed still makes its own game; only a drawn one is drawn again.
  EXPECT_EQ(game_from_seed(1047).seed, 1047u);
  const struct {
    std::vector<uint32_t> drawn;
    uint32_t taken;
  } cases[] = {{{1048}, 1048}, {{1047, 1048}, 1048}, {{1047, 1047, 0}, 0}};
  for (const auto& c : cases) {
    size_t draws = 0;
    EXPECT_EQ(draw_playable_seed(kWorldSize, [&] { return c.drawn.at(draws++); }), c.taken);
    EXPECT_EQ(draws, c.drawn.size());
  }
}

TEST(NewGameTest, StartValues) {
  State state = new_game_with_seed(31337, kWorldSize, 30, 17, kDisplaySize, true, ReplayLog(), true);
  const Player& player = state.player;
  EXPECT_EQ(player.mind, Mind::withdrawal(RangedInt::make(15, {0, 15})));
  EXPECT_EQ(player.will, RangedInt::make(2, {0, 6}));
  EXPECT_EQ(player.tolerance, 0);
  EXPECT_EQ(player.panic, RangedInt::make(0, {0, 10}));
  EXPECT_EQ(player.stun, RangedInt::make(0, {0, 10}));
  EXPECT_EQ(player.pos, Point::zero());
  EXPECT_TRUE(player.inventory.empty());
  EXPECT_EQ(player.anxiety_counter, RangedInt::make(0, {0, 7}));
  EXPECT_EQ(player.bonus, Bonus::None);
  EXPECT_TRUE(player.bonuses.empty());
  // Capacity is checked apart from the contents: the vector is empty but has room for ten without
  // reallocating.
  EXPECT_GE(player.bonuses.capacity(), 10u);
  EXPECT_EQ(player.current_high_streak, 0);
  EXPECT_EQ(player.longest_high_streak, 0);
  EXPECT_FALSE(player.dead);
  EXPECT_TRUE(player.invincible);
  EXPECT_EQ(player.perpetrator, std::nullopt);
  EXPECT_EQ(player.base_max_ap, 1);
  EXPECT_EQ(player.ap, 1);

  EXPECT_EQ(state.world_size, kWorldSize);
  EXPECT_EQ(state.chunk_size, 32);
  EXPECT_EQ(state.world.half_dimension, kSide / 2);
  EXPECT_EQ(state.map_size, (Point{30, 30}));
  EXPECT_EQ(state.panel_width, 17);
  EXPECT_EQ(state.display_size, kDisplaySize);
  EXPECT_EQ(state.view_position, Point::zero());
  EXPECT_EQ(state.seed, 31337u);
  EXPECT_NE(state.rng, Isaac32(31337));  // the start area drew from it
  EXPECT_TRUE(state.keys.queue.empty());
  EXPECT_EQ(state.mouse, Mouse{});
  EXPECT_TRUE(state.commands.empty());
  EXPECT_EQ(state.outcome, Outcome::NotWon);
  EXPECT_EQ(state.turn, 0);
  EXPECT_FALSE(state.cheating);
  EXPECT_FALSE(state.replay);
  EXPECT_FALSE(state.replay_full_speed);
  EXPECT_TRUE(state.exit_after);
  EXPECT_TRUE(state.clock.is_zero());
  EXPECT_TRUE(state.replay_step.is_zero());
  EXPECT_EQ(state.pan_timer, Timer{});
  EXPECT_FALSE(state.paused);
  EXPECT_EQ(state.pan_from, Point::zero());
  EXPECT_EQ(state.pan_to, Point::zero());
  EXPECT_EQ(state.screen_fade, std::nullopt);
  EXPECT_EQ(state.pan_offset_px, Point::zero());
  EXPECT_FALSE(state.game_over);
  EXPECT_EQ(state.victory_npc, std::nullopt);
  EXPECT_EQ(state.windows.stack, std::vector<Window>{Window::game()});
  EXPECT_TRUE(state.show_controls);
  EXPECT_EQ(state.help_page, HelpPage::Intro);
  EXPECT_FALSE(state.endgame_after_fade);
  EXPECT_FALSE(state.reveal_map);
  EXPECT_EQ(state.explosion, nullptr);
  EXPECT_TRUE(state.verifications.empty());
  EXPECT_TRUE(state.replay_log.discards());
  EXPECT_EQ(state.stats, Stats{});
}

// What every start area must look like, over many real games.
TEST(NewGameTest, TheStartAreaIsSafe) {
  int with_start_dose = 0;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE(seed);
    // The product wraps around at 32 bits, which spreads the sixty small numbers over the whole
    // range; the factor is odd, so no two seeds coincide.
    State state = game_from_seed(seed * 2'654'435'761u);
    const World& world = state.world;
    const Point p = state.player.pos;

    std::vector<Point> origins;
    for (const auto& [key, chunk] : world.chunks) origins.push_back(key.position);
    // Sorted by row, then column, so the comparison does not hang on the order in which the chunks
    // are stored.
    std::sort(origins.begin(), origins.end(),
              [](Point a, Point b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    std::vector<Point> expected;
    // Four origins each way, 32 apart, cover -64 to 63, which holds the square of 40 cells either
    // way searched below.
    for (int32_t y : {-64, -32, 0, 32}) {
      for (int32_t x : {-64, -32, 0, 32}) expected.push_back({x, y});
    }
    EXPECT_EQ(origins, expected);

    int start_doses = 0;
    for_each_cell(world, p, 40, [&](Point pos, const Cell& cell) {
      if (const Monster* monster = world.monster_on_pos(pos)) {
        EXPECT_TRUE(monster->kind == MonsterKind::Shadows || monster->kind == MonsterKind::Voices)
            << debug_text(*monster);
        EXPECT_GT(chebyshev(pos, p), 25) << debug_text(pos);
      }
      for (const Item& item : cell.items) {
        int32_t d = chebyshev(pos, p);
        // Three zones: within 2 cells food alone may lie, from 3 to 6 plain doses as well, and
        // from 7 the other kinds too.
        if (item.kind != ItemKind::Food) {
          EXPECT_GT(d, 2) << debug_text(item);
        }
        if (item.kind != ItemKind::Food && item.kind != ItemKind::Dose) {
          EXPECT_GT(d, 6) << debug_text(item);
        }
        if (item == kStartDose) {
          ++start_doses;
          EXPECT_EQ(d, 3) << debug_text(pos);
          EXPECT_EQ(cell.items.size(), 1u);
        }
      }
    });
    EXPECT_LE(start_doses, 1);
    with_start_dose += start_doses;
    EXPECT_TRUE(world.cell(p)->items.empty());
  }
  // Almost every start has its dose; a game without one is rare.
  EXPECT_GT(with_start_dose, 50);
}

// A controlled start: all 16 chunks made, then every tree, monster and item cleared,
// so that a test puts in exactly what it needs before the start area is prepared.
class StartArea : public ::testing::Test {
 protected:
  StartArea() : world(World::make(1, kSide)) {
    for (int32_t y : {-64, -32, 0, 32}) {
      for (int32_t x : {-64, -32, 0, 32}) world.ensure_chunk({x, y});
    }
    // Positions are gathered first and the monsters removed afterwards, so that nothing is removed
    // while the loop is walking the lists. Removed monsters stay there as dead entries, so a
    // chunk's list need not be empty when a test begins.
    std::vector<Point> living;
    for (auto& [key, chunk] : world.chunks) {
      for (Cell& cell : chunk.level.cells) cell = Cell{};
      for (const Monster& monster : chunk.monsters) {
        if (!monster.dead) living.push_back(monster.position);
      }
    }
    for (Point pos : living) world.remove_monster(pos);
  }

  // Uses a generator of its own, so that setting up takes no draws from the one under test. The
  // position must lie in one of the sixteen chunks made above.
  void put_monster(MonsterKind kind, Point pos) {
    Isaac32 rng(9);
    world.chunk_mut(pos)->add_monster(Monster::make(kind, pos, rng));
  }
  void put_item(Point pos, Item item) { world.cell_mut(pos)->items.push_back(item); }
  static Item dose(ItemKind kind) { return Item{kind, Modifier::Intoxication{130, 6}, 3}; }

  std::vector<Item> items_at(Point pos) const { return world.cell(pos)->items; }
  static std::vector<std::pair<Point, Item>> all_items(const World& in) {
    std::vector<std::pair<Point, Item>> found;
    for_each_cell(in, {0, 0}, 40, [&](Point pos, const Cell& cell) {
      for (const Item& item : cell.items) found.emplace_back(pos, item);
    });
    return found;
  }

  World world;
};

TEST_F(StartArea, OnlyShadowsAndVoicesFartherThan25CellsSurvive) {
  struct Case {
    MonsterKind kind;
    Point pos;
    bool survives;
  };
  // Cases on each side of the limits: Shadows die at {25, 25}, distance 25, and live at {26, 0}.
  // The other kinds go up to distance 40 and stay from 41, so {40, 40} is cleared while {41, 0} is
  // not.
  const Case cases[] = {
      {MonsterKind::Shadows, {26, 0}, true},      {MonsterKind::Voices, {0, -40}, true},
      {MonsterKind::Shadows, {-26, 25}, true},    {MonsterKind::Shadows, {25, 25}, false},
      {MonsterKind::Voices, {-25, -3}, false},    {MonsterKind::Anxiety, {40, 40}, false},
      {MonsterKind::Depression, {-39, 0}, false}, {MonsterKind::Hunger, {3, 30}, false},
      {MonsterKind::Npc, {1, 1}, false},          {MonsterKind::Anxiety, {41, 0}, true},
      {MonsterKind::Hunger, {-41, -41}, true},
  };
  for (const Case& c : cases) put_monster(c.kind, c.pos);
  Isaac32 rng(3);
  prepare_start_area(world, rng, {0, 0}, 2);
  for (const Case& c : cases) {
    EXPECT_EQ(world.monster_on_pos(c.pos) != nullptr, c.survives) << debug_text(c.kind) << " at " << debug_text(c.pos);
  }
  // A removed monster stays in its chunk's list, dead.
  const Chunk& chunk = *world.chunk({25, 25});
  EXPECT_TRUE(std::any_of(chunk.monsters.begin(), chunk.monsters.end(), [](const Monster& m) {
    return m.position == Point{25, 25} && m.dead;
  }));
}

TEST_F(StartArea, DosesNearThePlayerAreCleared) {
  struct Case {
    Point pos;
    ItemKind kind;
    bool stays;
  };
  // A plain dose goes within 2 cells and the other dose kinds within 6: {-4, 5} is 5 away and
  // keeps its Dose, {5, 5} loses its StrongDose. None of the cells is exactly 3 away, so the added
  // start dose cannot be taken for one of these.
  const Case cases[] = {
      {{1, 1}, ItemKind::Dose, false},          {{-2, 0}, ItemKind::StrongDose, false},
      {{0, 2}, ItemKind::Food, true},           {{6, 6}, ItemKind::Dose, true},
      {{-4, 5}, ItemKind::Dose, true},          {{4, -6}, ItemKind::CardinalDose, false},
      {{-6, 0}, ItemKind::DiagonalDose, false}, {{5, 5}, ItemKind::StrongDose, false},
      {{7, 0}, ItemKind::StrongDose, true},     {{-3, -7}, ItemKind::CardinalDose, true},
  };
  for (const Case& c : cases) put_item(c.pos, c.kind == ItemKind::Food ? kFood : dose(c.kind));
  Isaac32 rng(4);
  prepare_start_area(world, rng, {0, 0}, 2);
  for (const Case& c : cases) {
    std::vector<Item> items = items_at(c.pos);
    bool found = std::any_of(items.begin(), items.end(), [&](const Item& item) { return item.kind == c.kind; });
    EXPECT_EQ(found, c.stays) << debug_text(c.kind) << " at " << debug_text(c.pos);
  }
}

TEST_F(StartArea, ItemsOnOneCellKeepTheirOrder) {
  const Item strong = dose(ItemKind::StrongDose);
  const Item plain = dose(ItemKind::Dose);
  const Item other_food{ItemKind::Food, Modifier::Attribute{1, 2}, 0};
  // {0, 1} is near enough to lose each dose and {5, 0} just the strong one. New food goes to free
  // cells, so these exact lists also show that none is added to an occupied one.
  for (const Item& item : {kFood, strong, plain, other_food, strong}) put_item({0, 1}, item);
  for (const Item& item : {plain, strong, kFood, plain}) put_item({5, 0}, item);
  Isaac32 rng(5);
  prepare_start_area(world, rng, {0, 0}, 2);
  EXPECT_EQ(items_at({0, 1}), (std::vector<Item>{kFood, other_food}));
  EXPECT_EQ(items_at({5, 0}), (std::vector<Item>{plain, kFood, plain}));
}

// On open ground without items the draws alone decide: the dose goes to the first
// drawn offset three cells away, each food to the next drawn free cell.
TEST_F(StartArea, OnOpenGroundTheDrawsPlaceTheDoseAndTheFood) {
  for (uint64_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    Isaac32 rng(seed);
    Isaac32 draws = rng;
    std::vector<std::pair<Point, Item>> expected;
    // Each of at most fifty tries draws dx, then dy. {2, -1} is 2 away and misses, {1, -3} is 3
    // away and gets the dose; 24 of the 49 cells qualify, so nearly half the tries hit.
    for (int i = 0; i < 50; ++i) {
      int32_t dx = draws.range_i32(-3, 3);
      int32_t dy = draws.range_i32(-3, 3);
      if (chebyshev({dx, dy}, {0, 0}) == 3) {
        expected.emplace_back(Point{dx, dy}, kStartDose);
        break;
      }
    }
    int32_t n = draws.range_i32(1, 3);
    for (int i = 0; i < 50 && n > 0; ++i) {
      // 0 to 10 less 5 gives -5 to 5, and the braces guarantee that x is drawn before y. A cell
      // already taken uses up the try without lowering n.
      Point q{draws.range_i32(0, 10) - 5, draws.range_i32(0, 10) - 5};
      if (std::none_of(expected.begin(), expected.end(), [&](const auto& e) { return e.first == q; })) {
        expected.emplace_back(q, kFood);
        --n;
      }
    }
    // Food drawn onto the player's cell counts towards n but is cleared in the end, so a start can
    // have less food than the number drawn.
    std::erase_if(expected, [](const auto& e) { return e.first == Point::zero(); });

    World fresh = world;
    prepare_start_area(fresh, rng, {0, 0}, 2);
    std::vector<std::pair<Point, Item>> placed = all_items(fresh);
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
      return std::pair(a.first.y, a.first.x) < std::pair(b.first.y, b.first.x);
    });
    EXPECT_EQ(placed, expected);
    // Equal generators mean that the same draws were used up, so whatever is drawn afterwards also
    // follows from the seed.
    EXPECT_EQ(rng, draws);
  }
}

TEST_F(StartArea, DosesAllAroundLeaveNoRoomForTheStartDoseButTheFoodComes) {
  // Plain doses on the ring at distance 3, three cells apart: every spot of the ring
  // either holds one or has one within two cells.
  const Item plain = dose(ItemKind::Dose);
  const Point ring[] = {{-3, -3}, {0, -3}, {3, -3}, {3, 0}, {3, 3}, {0, 3}, {-3, 3}, {-3, 0}};
  for (Point pos : ring) put_item(pos, plain);
  Isaac32 rng(6);
  Isaac32 copy = rng;
  prepare_start_area(world, rng, {0, 0}, 2);
  int foods = 0;
  for (const auto& [pos, item] : all_items(world)) {
    EXPECT_NE(item, kStartDose) << debug_text(pos);
    if (item == kFood) ++foods;
  }
  EXPECT_GE(foods, 1);
  // Fifty failed tries of two draws each, then the food count and its draws.
  for (int i = 0; i < 100; ++i) copy.range_i32(-3, 3);
  int32_t n = copy.range_i32(1, 3);
  // Not an equality, as a food may have been drawn onto the player's cell.
  EXPECT_LE(foods, n);
}

TEST_F(StartArea, NothingStaysOnThePlayersCellAndTreesKeepThingsOff) {
  // Trees everywhere within five cells but on a few spots: the food can only land
  // there, and the dose nowhere (no open cell three away).
  for_each_cell(world, {0, 0}, 5, [&](Point pos, const Cell&) {
    world.cell_mut(pos)->tile = Tile{TileKind::Tree, {1, 2, 3}};
  });
  // {1, 0} is 1 away and {-2, 2} is 2, so no open cell lies at distance 3; the player's own cell
  // is open too, to show that it still ends up empty.
  const Point open[] = {{0, 0}, {1, 0}, {-2, 2}};
  for (Point pos : open) world.cell_mut(pos)->tile = Tile{};
  put_item({0, 0}, kFood);
  for (uint64_t seed = 0; seed < 40; ++seed) {
    World fresh = world;
    Isaac32 rng(seed);
    prepare_start_area(fresh, rng, {0, 0}, 2);
    EXPECT_TRUE(fresh.cell({0, 0})->items.empty());
    for_each_cell(fresh, {0, 0}, 40, [&](Point pos, const Cell& cell) {
      if (cell.items.empty()) return;
      EXPECT_TRUE((pos == Point{1, 0} || pos == Point{-2, 2})) << debug_text(pos);
      // A single food each: a cell that has one is not free for the next.
      EXPECT_EQ(cell.items, std::vector<Item>{kFood});
    });
  }
}

// EXPECT_DEATH runs the call in a child process and matches its error output as a regular
// expression, hence the escaped brackets. The world must be square, 64 against 32 here, and the
// display as wide as map and panel together, 30 + 17 = 47 against 40.
TEST(NewGameDeathTest, InconsistentSizesStopWithBothSides) {
  EXPECT_DEATH(new_game_with_seed(1, {64, 32}, 30, 17, kDisplaySize, false, ReplayLog(), false),
               "assertion failed: `\\(left == right\\)`\n  left: `64`,\n right: `32`");
  EXPECT_DEATH(
      new_game_with_seed(1, kWorldSize, 30, 17, {40, 30}, false, ReplayLog(), false),
      "assertion failed: `\\(left == right\\)`\n  left: `Point\\{x: 40, y: 30\\}`,\n right: `Point\\{x: 47, y: 30\\}`");
}

using RecordedGame = test_support::TempFolderTest;

TEST_F(RecordedGame, TheLogStartsWithTheSeedAndTakesOneLinePerCommand) {
  fs::path file = dir_ / "replay.log";
  std::ofstream(file, std::ios::binary) << "older contents\n";
  auto made = new_game(kWorldSize, 30, 17, kDisplaySize, false, file, false);
  ASSERT_TRUE(std::holds_alternative<State>(made));
  State& state = std::get<State>(made);
  EXPECT_FALSE(state.replay_log.discards());
  std::string seed_line = fmt::format("{}\n", state.seed);
  // Read while the game is still open, so the seed, and later each command, must reach the file at
  // once.
  EXPECT_EQ(contents(file), seed_line);

  state.replay_log.write_command(Command::N);
  state.replay_log.write_command(Command::N);
  state.replay_log.write_command(Command::UseFood);
  EXPECT_EQ(contents(file), seed_line + "\"N\"\n\"N\"\n\"UseFood\"\n");
}

TEST_F(RecordedGame, EveryCommandIsItsNameInQuotes) {
  fs::path file = dir_ / "commands.log";
  {
    State state = new_game_with_seed(0, kWorldSize, 30, 17, kDisplaySize, false,
                                     std::get<ReplayLog>(ReplayLog::open(file)), false);
    // Walks the enumerators by number, so the expected text fixes their order as well as their
    // names; the leading 0 is the seed.
    for (uint32_t i = 0; i < kCommandCount; ++i) state.replay_log.write_command(static_cast<Command>(i));
  }
  EXPECT_EQ(contents(file),
            "0\n\"N\"\n\"E\"\n\"S\"\n\"W\"\n\"NE\"\n\"NW\"\n\"SE\"\n\"SW\"\n\"UseFood\"\n\"UseDose\"\n"
            "\"UseCardinalDose\"\n\"UseDiagonalDose\"\n\"UseStrongDose\"\n");
}

TEST_F(RecordedGame, AReplayFileThatCannotBeCreatedStopsTheStart) {
  // The parent folder does not exist and is not made, so creation fails and the error takes the
  // place of the State.
  fs::path file = dir_ / "no such folder" / "replay.log";
  auto made = new_game(kWorldSize, 30, 17, kDisplaySize, false, file, false);
  ASSERT_TRUE(std::holds_alternative<ReplayLogError>(made));
  EXPECT_EQ(
      std::get<ReplayLogError>(made).message(),
      fmt::format("Failed to create the replay file at '{}'.\nReason: 'No such file or directory'.", file.string()));
  EXPECT_FALSE(fs::exists(file));
}

TEST(NewGameTest, AGameFromTheMenuRecordsNothing) {
  // This overload returns a State directly, having no file that could fail; the one with an
  // optional path returns a variant even for nullopt.
  EXPECT_TRUE(new_game(kWorldSize, 30, 17, kDisplaySize, false, false).replay_log.discards());
  auto made = new_game(kWorldSize, 30, 17, kDisplaySize, false, std::nullopt, false);
  ASSERT_TRUE(std::holds_alternative<State>(made));
  EXPECT_TRUE(std::get<State>(made).replay_log.discards());
}

}  // namespace
}  // namespace tarnwick

// Whole turns as the player plays them: keys handed to the frame update frame by
// frame, a real Display drawn each time, and what the player then sees on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "support/screen_text.h"
#include "turn_fixture.h"
#include "update.h"

namespace tarnwick {
namespace {

using testing::high;
using testing::kCardinalDose;
using testing::kDose;
using testing::kFood;
using testing::place_monster;
using testing::plant_trees;
using testing::sober;
using testing::withdrawal;
using testing_support::text_at_tile;
using testing_support::texts_on_row;

constexpr Duration kFrame = Duration::from_millis(16);

// The player at the origin of open ground, the view centred on it: a world cell
// (x, y) near the player shows on the screen tile (15 + x, 15 + y).
class TurnFrameTest : public ::testing::Test {
 protected:
  RunningState frame(std::vector<Key> keys = {}) {
    return update(state, kFrame, {47, 30}, 60, keys, {}, settings, metrics, display);
  }
  RunningState press(KeyCode code) { return frame({Key::plain(code)}); }

  char32_t glyph_at(Point world) const { return display.cell(Point{15, 15} + world - state.view_position)->glyph; }
  std::string mind_shown() const { return text_at_tile(display, {31, 0}); }

  State state = testing::open_game();
  Settings settings;
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};
};

TEST_F(TurnFrameTest, WalkingIntoATreeCostsNothing) {
  plant_trees(state.world, {{1, 0}});
  Monster& hunger = place_monster(state.world, MonsterKind::Hunger, {-3, 0});
  hunger.ap = RangedInt::make(1, {0, 1});
  frame({Key::plain(KeyCode::L), Key::plain(KeyCode::K)});
  EXPECT_EQ(state.player.pos, (Point{0, 0}));
  EXPECT_EQ(state.player.ap, 1);
  EXPECT_EQ(state.turn, 0);
  EXPECT_EQ(state.player.mind, sober(10)) << "no turn, no decay";
  EXPECT_EQ(hunger.position, (Point{-3, 0})) << "the monsters wait for a player who spent nothing";
  EXPECT_EQ(state.commands, std::deque<Command>{Command::N}) << "the bump is consumed, the next key waits";
  EXPECT_EQ(glyph_at({0, 0}), U'@');
  EXPECT_EQ(glyph_at({1, 0}), U'#');

  // The queued step north is the next frame's action, and it does pass the turn.
  frame();
  EXPECT_EQ(state.player.pos, (Point{0, -1}));
  EXPECT_EQ(state.turn, 1);
  EXPECT_EQ(state.player.mind, sober(9));
  EXPECT_EQ(glyph_at({0, -1}), U'@');
}

TEST_F(TurnFrameTest, FoodIsEatenAndTheMindMoves) {
  // Food adds 10 to the mind, a bound carrying the rest over; the turn's decay follows.
  struct Case {
    const char* name;
    KeyCode key;
    Mind before;
    Mind after;
    const char* shown;
  };
  const Case cases[] = {
      {"withdrawal deep enough to stay", KeyCode::E, withdrawal(3), withdrawal(12), "Withdrawal"},
      {"withdrawal carried into sober", KeyCode::D1, withdrawal(10), sober(4), "Sober"},
      {"sober", KeyCode::E, sober(5), sober(14), "Sober"},
      {"high is not touched", KeyCode::D1, high(50), high(49), "High"},
  };
  for (const Case& c : cases) {
    state = testing::open_game();
    state.player.inventory = {kFood, kDose};
    state.player.will = RangedInt::make(5, {0, 6});  // the dose stays carried
    state.player.mind = c.before;
    press(c.key);
    EXPECT_EQ(state.player.mind, c.after) << c.name;
    EXPECT_EQ(state.player.inventory, std::vector<Item>{kDose}) << c.name;
    EXPECT_EQ(state.turn, 1) << c.name;
    EXPECT_EQ(mind_shown(), c.shown) << c.name;
    EXPECT_TRUE(state.explosion) << c.name << ": the small blast of a meal";
    // With nothing more to eat the same key does nothing.
    press(c.key);
    EXPECT_EQ(state.turn, 1) << c.name;
    EXPECT_EQ(state.player.mind, c.after) << c.name;
  }
}

TEST_F(TurnFrameTest, DoseBlastGrowsOverTheNextFramesThenKillsAndClears) {
  // Used tolerance makes the strong cross dose safe: High 70, but the large blast.
  state.player.tolerance = 60;
  state.player.inventory = {kCardinalDose};
  place_monster(state.world, MonsterKind::Anxiety, {5, 0});
  place_monster(state.world, MonsterKind::Npc, {0, 5});
  plant_trees(state.world, {{0, -5}, {-1, -5}});

  press(KeyCode::D3);
  EXPECT_TRUE(state.player.inventory.empty());
  EXPECT_EQ(state.player.mind, high(69)) << "High 70, less the decay";
  EXPECT_EQ(mind_shown(), "High");
  ASSERT_TRUE(state.explosion);
  // The blast starts small: what lies five cells out is still there and shown.
  EXPECT_EQ(glyph_at({5, 0}), U'a');
  EXPECT_EQ(glyph_at({0, -5}), U'#');

  int frames = 0;
  while (state.explosion && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_FALSE(state.explosion);
  EXPECT_GE(frames, 20) << "half a second of frames";
  EXPECT_EQ(state.world.monster_on_pos({5, 0}), nullptr);
  EXPECT_EQ(glyph_at({5, 0}), U'.');
  EXPECT_EQ(state.world.cell({0, -5})->tile.kind, TileKind::Empty);
  EXPECT_EQ(glyph_at({0, -5}), U'.');
  EXPECT_EQ(glyph_at({-1, -5}), U'#') << "beside the line";
  EXPECT_NE(state.world.monster_on_pos({0, 5}), nullptr) << "friends cannot be killed";
  EXPECT_EQ(state.player.pos, (Point{0, 0}));
  EXPECT_TRUE(state.player.alive());
}

TEST_F(TurnFrameTest, ALostGameFadesInItsCauseColourThenShowsTheEndScreen) {
  struct Case {
    const char* name;
    Mind mind;
    std::vector<Item> inventory;
    std::vector<KeyCode> keys;  // one frame each, the last one deadly
    Color color;
    int frames_to_end_screen;  // counted from the deadly frame, which is the first
    const char* cause;
  };
  const Case cases[] = {
      // Withdrawal 2 runs down by one a turn: the second step exhausts the player.
      // The fade starts with 0.45 of its 2.5 s gone, 1,125 ms left.
      {"exhausted", withdrawal(2), {}, {KeyCode::L, KeyCode::L}, {0, 0, 0}, 71, "Exhausted"},
      {"overdosed", high(70), {kDose}, {KeyCode::D2}, {255, 255, 255}, 157, "Overdosed"},
  };
  for (const Case& c : cases) {
    state = testing::open_game();
    state.player.mind = c.mind;
    state.player.inventory = c.inventory;
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
      press(c.keys[i]);
      ASSERT_TRUE(state.player.alive()) << c.name;
      EXPECT_FALSE(state.screen_fade) << c.name;
    }
    press(c.keys.back());
    ASSERT_FALSE(state.player.alive()) << c.name;
    ASSERT_TRUE(state.screen_fade) << c.name;
    EXPECT_TRUE(state.game_over) << c.name;

    // The fade-out darkens the picture frame by frame in the cause's colour, and
    // only the end of it opens the end screen.
    int last_alpha = -1;
    for (int n = 1; n < c.frames_to_end_screen; ++n) {
      if (n > 1) frame();
      ASSERT_EQ(state.windows.stack.size(), 1u) << c.name << " frame " << n;
      ASSERT_EQ(display.fade().rgb, c.color) << c.name << " frame " << n;
      EXPECT_GE(display.fade().alpha, last_alpha) << c.name << " frame " << n;
      last_alpha = display.fade().alpha;
    }
    EXPECT_GT(last_alpha, 240) << c.name;
    EXPECT_TRUE(texts_on_row(display, 8).empty()) << c.name;

    frame();
    EXPECT_EQ(state.windows.top(), Window::endgame()) << c.name;
    EXPECT_TRUE(state.reveal_map) << c.name;
    EXPECT_EQ(texts_on_row(display, 8), std::vector<std::string>{"You lost:"}) << c.name;
    EXPECT_EQ(texts_on_row(display, 9), std::vector<std::string>{c.cause}) << c.name;
    EXPECT_EQ(display.fade().alpha, 0) << c.name << ": the end screen is drawn over the fade";
    EXPECT_EQ(glyph_at(state.player.pos), U'&') << c.name;

    // The fade runs on under the end screen, which stays until a key is pressed.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FALSE(state.screen_fade) << c.name;
    EXPECT_EQ(state.windows.top(), Window::endgame()) << c.name;
    EXPECT_EQ(texts_on_row(display, 9), std::vector<std::string>{c.cause}) << c.name;
  }
}

TEST_F(TurnFrameTest, AWonGameShowsTheEndScreenWithoutAFade) {
  // Will at its top while not High brings the Victory NPC; walking into it makes it
  // a companion, and the player's next turn with it along is the win.
  state.player.will = RangedInt::make(6, {0, 6});
  press(KeyCode::L);
  ASSERT_TRUE(state.victory_npc.has_value());
  const Monster& npc = state.world.chunk(state.victory_npc->chunk_position.position)
                           ->monsters[state.victory_npc->monster_index];
  state.player.pos = npc.position - Point{1, 0};
  state.player.mind = sober(10);
  press(KeyCode::L);
  EXPECT_TRUE(npc.accompanying_player);
  EXPECT_EQ(state.outcome, Outcome::NotWon);

  for (int n = 0; n < 10 && state.outcome != Outcome::Won; ++n) frame();
  ASSERT_EQ(state.outcome, Outcome::Won);
  EXPECT_TRUE(state.player.alive());
  EXPECT_EQ(state.windows.stack, (std::vector<Window>{Window::game(), Window::endgame()})) << "put up once";
  EXPECT_FALSE(state.screen_fade) << "a win has no fade";
  EXPECT_EQ(texts_on_row(display, 8), std::vector<std::string>{"You won!"});
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(state.windows.stack.size(), 2u);
  EXPECT_EQ(texts_on_row(display, 8), std::vector<std::string>{"You won!"});
}

}  // namespace
}  // namespace tarnwick

/*
 * Plays the game frame by frame with scripted keys and clicks, then checks the state each frame
 * leaves behind. The key table is tested alone; the other tests share a fixture whose frame()
 * queues keys, calls process_game once and drops leftover input. Waiting commands, timers and the
 * turn number stay in s and carry over to the next call, so the order of frame() calls matters. A
 * test sets up s, calls frame() for each step and reads s in between. Each frame lasts 16 ms.
 */
#include <gtest/gtest.h>

#include "animation.h"
#include "engine/text_layout.h"
#include "game_window.h"
#include "log_capture.h"
#include "turn_fixture.h"
#include "windows/sidebar_layout.h"

namespace tarnwick {
namespace {

using test_support::LogCapture;
using testing::high;
using testing::kDose;
using testing::kFood;
using testing::place_monster;
using testing::plant_trees;
using testing::put_item;
using testing::sober;
using testing::withdrawal;

// Key itself lists alt before ctrl and shift, but this helper takes ctrl, shift, alt:
// key(KeyCode::Left, true) is Ctrl+Left, while a bare Key with true in second place has Alt set.
Key key(KeyCode code, bool ctrl = false, bool shift = false, bool alt = false) { return {code, alt, ctrl, shift}; }

struct KeyCase {
  Key key;
  std::optional<Command> command;
};

// On Left and Right, Ctrl gives the southern diagonal and Shift the northern one. Both together
// cancel out, so Ctrl+Shift+Left is plain W. Alt has no effect: Alt+Shift+Right is still NE.
TEST(KeyTableTest, EveryCode) {
  const KeyCase cases[] = {
      {key(KeyCode::K), Command::N},          {key(KeyCode::NumPad8), Command::N},
      {key(KeyCode::Up), Command::N},         {key(KeyCode::Up, false, true), Command::N},
      {key(KeyCode::J), Command::S},          {key(KeyCode::NumPad2), Command::S},
      {key(KeyCode::Down, true), Command::S}, {key(KeyCode::H), Command::W},
      {key(KeyCode::NumPad4), Command::W},    {key(KeyCode::L), Command::E},
      {key(KeyCode::NumPad6), Command::E},    {key(KeyCode::Y), Command::NW},
      {key(KeyCode::NumPad7), Command::NW},   {key(KeyCode::U), Command::NE},
      {key(KeyCode::NumPad9), Command::NE},   {key(KeyCode::B), Command::SW},
      {key(KeyCode::NumPad1), Command::SW},   {key(KeyCode::N), Command::SE},
      {key(KeyCode::NumPad3), Command::SE},   {key(KeyCode::Left), Command::W},
      {key(KeyCode::Left, true), Command::SW}, {key(KeyCode::Left, false, true), Command::NW},
      {key(KeyCode::Left, true, true), Command::W}, {key(KeyCode::Right), Command::E},
      {key(KeyCode::Right, true), Command::SE}, {key(KeyCode::Right, false, true), Command::NE},
      {key(KeyCode::Right, true, true), Command::E}, {key(KeyCode::Right, false, true, true), Command::NE},
      {key(KeyCode::D1), Command::UseFood},   {key(KeyCode::E), Command::UseFood},
      {key(KeyCode::D2), Command::UseDose},   {key(KeyCode::D3), Command::UseCardinalDose},
      {key(KeyCode::D4), Command::UseDiagonalDose}, {key(KeyCode::D5), Command::UseStrongDose},
      {key(KeyCode::K, false, false, true), Command::N},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(key_command(c.key), c.command) << debug_text(c.key);

  int without = 0;
  // Walks the codes by value from 0 to kKeyCodeCount - 1. Once the count covers a new code with no
  // command, the sum rises above 40 and the test fails.
  for (uint32_t n = 0; n < kKeyCodeCount; ++n) {
    if (!key_command(key(static_cast<KeyCode>(n)))) ++without;
  }
  // 26 letters less 9, D0 and D6-D9, NumPad0 and 5, F1-F12, Enter, Space, Esc, ?
  EXPECT_EQ(without, 17 + 5 + 2 + 12 + 4);
}

class GameWindowTest : public ::testing::Test {
 protected:
  GameWindowTest() : s(testing::open_game()) {}

  GameResult frame(std::initializer_list<Key> keys = {}, Duration dt = Duration::from_millis(16)) {
    s.keys.queue.insert(s.keys.queue.end(), keys.begin(), keys.end());
    GameResult r = process_game(s, metrics, dt);
    s.keys.queue.clear();  // what the frame update does with what is left
    // A click lasts one frame, but mouse.tile_pos stays where it was, so a later click without a
    // new position lands on the same tile.
    s.mouse.left_clicked = s.mouse.right_clicked = false;
    return r;
  }

  // Computed afresh from s on each call, so a layout fetched before the inventory changes is out
  // of date afterwards.
  SidebarLayout panel() const {
    return sidebar_layout(s.map_size.x, s.panel_width, s.display_size, s.player.inventory, s.mouse.tile_pos, metrics);
  }

  // The tile of the side panel's row for the kind.
  void click_item(ItemKind kind) {
    const SidebarLayout layout = panel();
    // Item rows start at row 6, and kinds the player does not hold take no row. With two held
    // kinds ahead of the wanted one, the loop ends at row 8. The wanted kind must be in the
    // inventory, or the click does not land on a row of its own.
    int32_t row = 6;
    for (ItemKind k : kSidebarKindOrder) {
      if (k == kind) break;
      if (layout.count(k) > 0) ++row;
    }
    s.mouse.tile_pos = {s.map_size.x + 2, row};
    s.mouse.left_clicked = true;
  }

  Metrics metrics;
  State s;
};

TEST_F(GameWindowTest, KeysBecomeCommandsOneActionPerFrame) {
  // L, L and K turn into commands at once and F1 maps to none. The first E uses up the only action
  // point, so the other two wait in s.commands.
  frame({key(KeyCode::L), key(KeyCode::L), key(KeyCode::K), key(KeyCode::F1)});
  EXPECT_EQ(s.player.pos, (Point{1, 0}));
  EXPECT_EQ(s.commands, (std::deque<Command>{Command::E, Command::N}));
  EXPECT_EQ(s.turn, 1) << "the point spent, nobody else to wait for";
  EXPECT_EQ(s.player.ap, 1);
  // No new keys are needed: the waiting E moves to (2, 0), then N lowers y to -1. Each ends a
  // turn, which takes the counter from 1 to 3.
  frame();
  frame();
  EXPECT_EQ(s.player.pos, (Point{2, -1}));
  EXPECT_EQ(s.turn, 3);
}

TEST_F(GameWindowTest, EscAndQuestionMarkOpenWindowsAndStopTheFrame) {
  // L comes before Esc in the queue, yet it is lost too: it is neither run nor left waiting.
  frame({key(KeyCode::L), key(KeyCode::Esc)});
  EXPECT_EQ(s.windows.stack, (std::vector<Window>{Window::game(), Window::main_menu()}));
  EXPECT_TRUE(s.commands.empty());
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  s.windows.pop();
  frame({key(KeyCode::QuestionMark), key(KeyCode::L)});
  EXPECT_EQ(s.windows.top(), Window::help());
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
}

TEST_F(GameWindowTest, SidePanelClickGoesFirst) {
  s.player.inventory = {kFood};
  s.player.mind = withdrawal(10);
  click_item(ItemKind::Food);
  // Eating takes this frame's action, so L is only queued as E and the player does not move yet.
  frame({key(KeyCode::L), key(KeyCode::Esc)});
  EXPECT_EQ(s.windows.stack, std::vector<Window>{Window::game()}) << "Esc gives no command and opens nothing";
  EXPECT_EQ(s.player.mind, sober(4)) << "Sober 5, less the decay at the end of the turn";
  EXPECT_TRUE(s.player.inventory.empty());
  EXPECT_EQ(s.commands, std::deque<Command>{Command::E});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
}

TEST_F(GameWindowTest, SidePanelButtonsOpenWindows) {
  const SidebarLayout layout = panel();
  s.mouse.tile_pos = metrics.text_rect_of_draw(layout.menu_button).top_left;
  s.mouse.left_clicked = true;
  frame({key(KeyCode::L)});
  EXPECT_EQ(s.windows.top(), Window::main_menu());
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
}

TEST_F(GameWindowTest, EndOfTurnDecaysAndRefills) {
  s.player.stun = RangedInt::make(2, {0, 10});
  s.player.panic = RangedInt::make(1, {0, 10});
  Monster& m = place_monster(s.world, MonsterKind::Hunger, {10, 10});
  m.trail = Point{9, 9};
  Monster& outside = place_monster(s.world, MonsterKind::Hunger, {40, 0});
  // One key plays a whole turn: the player's point is spent and refilled, and the counters drop by
  // one. The monster inside the area gets its point back and loses its trail.
  frame({key(KeyCode::L)});
  EXPECT_EQ(s.player.stun, RangedInt::make(1, {0, 10}));
  EXPECT_EQ(s.player.panic, RangedInt::make(0, {0, 10}));
  EXPECT_EQ(s.player.mind, sober(9));
  EXPECT_EQ(s.player.ap, 1);
  EXPECT_EQ(m.ap, RangedInt::make(1, {0, 1}));
  EXPECT_FALSE(m.trail.has_value());
  EXPECT_EQ(outside.ap, RangedInt::make(0, {0, 1})) << "outside the area";
}

TEST_F(GameWindowTest, HalveExhaustionAndExtraActionPoint) {
  Monster& npc = place_monster(s.world, MonsterKind::Npc, {3, 3});
  npc.companion_bonus = CompanionBonus::HalveExhaustion;
  npc.accompanying_player = true;
  // The decay of 1 per turn becomes 1/2, so the mind goes from 1 to 1/2 to 0, and reaching zero
  // switches it to withdrawal(15). Rational keeps the half exact.
  s.player.mind = sober(1);
  frame({key(KeyCode::H)});
  EXPECT_EQ(s.player.mind, sober(Rational(1, 2)));
  frame({key(KeyCode::H)});
  EXPECT_EQ(s.player.mind, withdrawal(15));

  // The bonus counts when points are refilled, so this frame still spends a single point and the
  // next turn starts with 2. The first of the following two frames leaves the turn open, the
  // second ends it.
  npc.companion_bonus = CompanionBonus::ExtraActionPoint;
  frame({key(KeyCode::H)});
  EXPECT_EQ(s.player.ap, 2) << "refilled with the bonus";
  const int32_t turn = s.turn;
  frame({key(KeyCode::H)});
  EXPECT_EQ(s.turn, turn) << "one point left";
  frame({key(KeyCode::H)});
  EXPECT_EQ(s.turn, turn + 1);
}

TEST_F(GameWindowTest, MonstersWithPointsHoldTheTurnOpen) {
  Monster& m = place_monster(s.world, MonsterKind::Hunger, {10, 10});
  // The turn cannot end while this monster holds a point, and it cannot spend the point while the
  // blast runs, so s.turn stays 0 after the meal.
  m.ap = RangedInt::make(1, {0, 1});
  put_item(s.world, {1, 0}, kDose);
  s.player.will = RangedInt::make(5, {0, 6});  // carried, not used
  s.player.inventory = {kFood};
  frame({key(KeyCode::E)});  // eats: a blast starts, the monsters wait
  EXPECT_TRUE(s.explosion);
  EXPECT_EQ(s.turn, 0);
  EXPECT_EQ(m.ap, RangedInt::make(1, {0, 1}));
  // The limit of 20 frames, 320 ms, stops an endless blast from hanging the test; the check below
  // then reports it.
  for (int i = 0; i < 20 && s.explosion; ++i) frame({}, Duration::from_millis(16));
  EXPECT_FALSE(s.explosion);
  frame();
  EXPECT_EQ(s.turn, 1);
}

TEST_F(GameWindowTest, DoseBlastKillsAndClears) {
  s.player.inventory = {testing::kCardinalDose};
  // The blast covers four straight lines of 6 tiles and a square of 2 tiles each way. (4, 0) is
  // reached only by a line, (1, 1) only by the square, and (7, 0) lies one tile too far.
  for (auto [kind, p] : {std::pair{MonsterKind::Hunger, Point{4, 0}}, std::pair{MonsterKind::Depression, Point{1, 1}},
                         std::pair{MonsterKind::Npc, Point{0, 2}}, std::pair{MonsterKind::Anxiety, Point{7, 0}}}) {
    place_monster(s.world, kind, p);
  }
  // (-6, 0) and the food at (0, 6) sit on the last tile of a line and are still cleared, while (3,
  // 3) is just outside the square.
  plant_trees(s.world, {{0, -5}, {-6, 0}, {3, 3}, {7, 1}});
  put_item(s.world, {0, 6}, kFood);
  frame({key(KeyCode::D3)});
  ASSERT_TRUE(s.explosion);
  for (int i = 0; i < 60 && s.explosion; ++i) frame({}, Duration::from_millis(16));
  EXPECT_FALSE(s.explosion);
  EXPECT_EQ(s.world.monster_on_pos({4, 0}), nullptr) << "on the line";
  EXPECT_EQ(s.world.monster_on_pos({1, 1}), nullptr) << "inside the 5 x 5 square";
  EXPECT_NE(s.world.monster_on_pos({0, 2}), nullptr) << "invincible";
  EXPECT_NE(s.world.monster_on_pos({7, 0}), nullptr) << "the lines reach 6";
  EXPECT_EQ(s.world.cell({0, -5})->tile.kind, TileKind::Empty);
  EXPECT_EQ(s.world.cell({-6, 0})->tile.kind, TileKind::Empty);
  EXPECT_EQ(s.world.cell({3, 3})->tile.kind, TileKind::Tree) << "off the lines";
  EXPECT_EQ(s.world.cell({7, 1})->tile.kind, TileKind::Tree);
  EXPECT_TRUE(s.world.cell({0, 6})->items.empty());
  EXPECT_EQ(s.player.mind.kind, Mind::Kind::High);
}

TEST_F(GameWindowTest, GettingHighRemovesTheVictoryNpc) {
  // With will at its maximum of 6, one frame without input is enough for the NPC to appear.
  s.player.will = RangedInt::make(6, {0, 6});
  frame();
  ASSERT_TRUE(s.victory_npc.has_value());
  // Copied now because the dose empties the optional.
  const MonsterId id = *s.victory_npc;
  s.player.inventory = {kDose};
  frame({key(KeyCode::D2)});
  EXPECT_FALSE(s.victory_npc.has_value());
  // A dead monster keeps its slot in the chunk, so the index still finds it although
  // monster_on_pos no longer does.
  const Monster& npc = s.world.chunk(id.chunk_position.position)->monsters[id.monster_index];
  EXPECT_TRUE(npc.dead);
  EXPECT_EQ(s.world.monster_on_pos(npc.position), nullptr);
}

TEST_F(GameWindowTest, ExhaustionFadesThenAnyKeyOpensTheEndScreen) {
  // The decay at the end of this turn uses up the last of the withdrawal, which ends the game and
  // starts the black fade within the same frame.
  s.player.mind = withdrawal(1);
  frame({key(KeyCode::L)});
  EXPECT_FALSE(s.player.alive());
  EXPECT_TRUE(s.game_over);
  ASSERT_TRUE(s.screen_fade.has_value());
  EXPECT_EQ(s.screen_fade->color, (Color{0, 0, 0}));
  EXPECT_EQ(s.screen_fade->timer.remaining, Duration::from_millis(1125));
  const Point pos = s.player.pos;
  // While the fade runs, a key does not open the end screen either, so the stack keeps its single
  // window.
  frame({key(KeyCode::L)});
  EXPECT_EQ(s.player.pos, pos) << "no longer alive: the command waits";
  EXPECT_EQ(s.windows.stack.size(), 1u);

  s.screen_fade.reset();  // the frame update ends the fade
  // F5 has no command, which shows that the end screen does not depend on the key table.
  frame({key(KeyCode::F5)});
  EXPECT_EQ(s.windows.top(), Window::endgame());
  s.windows.pop();
  s.mouse.right_clicked = true;
  frame();
  EXPECT_EQ(s.windows.top(), Window::endgame());
}

TEST_F(GameWindowTest, AWonGameRunsNoMoreTurns) {
  s.outcome = Outcome::Won;
  frame({key(KeyCode::L)});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  EXPECT_EQ(s.turn, 0);
}

TEST_F(GameWindowTest, CameraFollowsThePlayer) {
  for (int i = 0; i < 9; ++i) frame({key(KeyCode::L)});
  EXPECT_FALSE(s.pan_timer.finished());
  EXPECT_EQ(s.pan_to, (Point{9, 0}));
  EXPECT_FALSE(s.show_controls);
  // 30 frames give the pan 480 ms to bring view_position to pan_to.
  for (int i = 0; i < 30; ++i) frame({}, Duration::from_millis(16));
  EXPECT_EQ(s.view_position, (Point{9, 0}));
}

TEST_F(GameWindowTest, EndOfTurnMakesTheChunksAround) {
  State game = testing::plain_game();
  // Replaces the fixture's whole state, so the rest of the setup has to come after it.
  s = std::move(game);
  s.player.pos = {60, 0};
  s.world.cell_mut({60, 0})->tile.kind = TileKind::Empty;
  s.player.stun = RangedInt::make(2, {0, 10});  // stands still, and spends the point
  // Without this the later checks could pass on chunks that existed before the turn.
  ASSERT_EQ(s.world.chunk({64, 0}), nullptr);
  frame({key(KeyCode::L)});
  ASSERT_EQ(s.turn, 1);
  EXPECT_NE(s.world.chunk({90, -30}), nullptr);
  EXPECT_NE(s.world.chunk({90, 30}), nullptr);
  EXPECT_EQ(s.world.chunk({96, 0}), nullptr) << "beyond the area";
}

// Replays: paused replays step on Right, checks compare the game with the record.
TEST_F(GameWindowTest, PausedReplayStepsOnRight) {
  s.replay = true;
  s.paused = true;
  s.commands = {Command::E, Command::E};
  frame();
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  // Right releases just one of the two waiting commands and leaves the replay paused.
  frame({key(KeyCode::Right)});
  EXPECT_EQ(s.player.pos, (Point{1, 0}));
  frame({key(KeyCode::Space)});
  EXPECT_FALSE(s.paused);
  EXPECT_EQ(s.player.pos, (Point{1, 0})) << "the replay step is not due yet";
  // Time already counted towards the next step is set by hand, so a single 16 ms frame makes the
  // second command due.
  s.replay_step = Duration::from_millis(50);
  frame();
  EXPECT_EQ(s.player.pos, (Point{2, 0}));
}

TEST_F(GameWindowTest, ReplayCheckFailureStops) {
  s.replay = true;
  // At full speed a command runs in its first frame, with no wait for the replay step.
  s.replay_full_speed = true;
  s.commands = {Command::E};
  // A record pairs the turn in which a command runs with the position after it: turn 0 with (1,
  // 0).
  Verification expected{0, s.world.chunks.size(), {1, 0}, {}};
  s.verifications.push_back(expected);
  EXPECT_EQ(frame(), GameResult::Continue);

  s.commands = {Command::E};
  expected.turn = 1;
  expected.player_pos = {5, 5};
  s.verifications.push_back(expected);
  // Created after the passing frame, so it holds only what the failing frame logs.
  LogCapture log;
  EXPECT_EQ(frame(), GameResult::ReplayFailed);
  std::vector<std::string> errors = log.records();
  std::erase_if(errors, [](const std::string& r) { return !r.starts_with("error"); });
  EXPECT_EQ(errors, (std::vector<std::string>{
                               "error tarnwick::game: Expected player position: (5, 5), actual: (2, 0)",
                               "error tarnwick::game: Validation failed!",
                           }));
}

}  // namespace
}  // namespace tarnwick

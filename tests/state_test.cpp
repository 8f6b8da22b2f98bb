/*
 * Checks the numbers and printed names of keys, the window stack, the fields a State offers for
 * saving, and the result value that hands a new State over. The tests build a value, act on it and
 * compare numbers, texts or addresses. The death tests expect misuse to end the process with an
 * assertion text, which gtest matches as a regular expression, hence the escaped brackets.
 */
#include "state.h"

#include <gtest/gtest.h>

#include "animation.h"

namespace tarnwick {
namespace {

// Key codes, window kinds and the other numbers below are what the save file writes.
TEST(KeyCodeTest, NumbersAndNames) {
  struct Case {
    KeyCode code;
    uint32_t number;
    std::string_view name;
  };
  // Mostly the two ends of each run of codes, so a key inserted inside a run shifts the later end
  // and fails here. The digits start at D1, which puts D0 after D9, at 9 rather than 0.
  const Case cases[] = {
      {KeyCode::D1, 0, "D1"},
      {KeyCode::D9, 8, "D9"},
      {KeyCode::D0, 9, "D0"},
      {KeyCode::A, 10, "A"},
      {KeyCode::Z, 35, "Z"},
      {KeyCode::NumPad0, 36, "NumPad0"},
      {KeyCode::NumPad9, 45, "NumPad9"},
      {KeyCode::F1, 46, "F1"},
      {KeyCode::F12, 57, "F12"},
      {KeyCode::Left, 58, "Left"},
      {KeyCode::Down, 61, "Down"},
      {KeyCode::Enter, 62, "Enter"},
      {KeyCode::Space, 63, "Space"},
      {KeyCode::Esc, 64, "Esc"},
      {KeyCode::QuestionMark, 65, "QuestionMark"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(c.code), c.number) << c.name;
    EXPECT_EQ(debug_text(c.code), c.name);
  }
  EXPECT_EQ(debug_text(Key{KeyCode::Enter, true, false, false}),
            "Key { code: Enter, alt: true, ctrl: false, shift: false }");
}

TEST(WindowsTest, PopNeverRemovesTheLastWindow) {
  Windows windows{{Window::game()}};
  windows.push(Window::main_menu());
  windows.push(Window::message("OK"));
  EXPECT_EQ(windows.top(), Window::message("OK"));
  // Three pops meet a stack of three: the first takes the message, the second the main menu, and
  // the third leaves the game in place.
  windows.pop();
  windows.pop();
  windows.pop();
  EXPECT_EQ(windows.stack, std::vector<Window>{Window::game()});
  EXPECT_EQ(debug_text(windows), "Windows { stack: [Game] }");
}

TEST(WindowsTest, KindsAndTexts) {
  EXPECT_EQ(Window::of_kind(Window::Kind::Help), Window::help());
  EXPECT_NE(Window::message("a"), Window::message("b"));
  EXPECT_EQ(Window::message("").kind(), Window::Kind::Message);
  EXPECT_EQ(static_cast<uint32_t>(Window::endgame().kind()), 3u);
  EXPECT_EQ(debug_text(Window::message("Error: \"x\"")), R"(Message("Error: \"x\""))");
}

TEST(WindowsDeathTest, AnEmptyStackHasNoTop) {
  Windows windows;
  EXPECT_DEATH(windows.top(), "assertion failed: !stack.empty\\(\\)");
  // A message needs its text, which a bare kind cannot supply.
  EXPECT_DEATH(Window::of_kind(Window::Kind::Message), "assertion failed: kind != Window::Message");
}

TEST(StateTest, AFreshStateHoldsNothingThatOnlyLivesInMemory) {
  State state;
  EXPECT_EQ(state.explosion, nullptr);
  EXPECT_TRUE(state.verifications.empty());
  EXPECT_TRUE(state.replay_log.discards());
  EXPECT_EQ(state.stats, Stats{});
  EXPECT_EQ(state.stats.size, 0u);
}

TEST(StateTest, SavedFieldsAreTheThirtyFourInFileOrder) {
  State state;
  // The tuple holds references, so comparing addresses proves which member sits at a position even
  // where values are equal. The static_assert stops the build when the number of fields changes.
  auto fields = state.saved_fields();
  static_assert(std::tuple_size_v<decltype(fields)> == 34);
  EXPECT_EQ(&std::get<0>(fields), &state.player);
  EXPECT_EQ(&std::get<3>(fields), &state.world);
  EXPECT_EQ(&std::get<9>(fields), &state.rng);
  EXPECT_EQ(&std::get<12>(fields), &state.commands);
  EXPECT_EQ(&std::get<25>(fields), &state.screen_fade);
  EXPECT_EQ(&std::get<28>(fields), &state.victory_npc);
  EXPECT_EQ(&std::get<29>(fields), &state.windows);
  EXPECT_EQ(&std::get<33>(fields), &state.reveal_map);
}

TEST(StateTest, MovingKeepsTheRunningBlast) {
  State state;
  state.explosion =
      std::make_unique<SquareExplosion>(Point{4, 5}, 1, 2, 2, Duration::from_millis(200), kExplosionColor);
  state.turn = 7;
  State moved = std::move(state);
  ASSERT_NE(moved.explosion, nullptr);
  // The 200 ms given at construction pass in one update, so the moved blast must still run to its
  // end.
  moved.explosion->update(Duration::from_millis(200));
  EXPECT_TRUE(moved.explosion->finished());
  EXPECT_EQ(moved.turn, 7);
}

TEST(RunningStateTest, ANewGameHandsOverItsState) {
  auto state = std::make_unique<State>();
  state->turn = 12;
  RunningState result = RunningState::new_game(std::move(state));
  EXPECT_TRUE(result.is(RunningState::Kind::NewGame));
  std::unique_ptr<State> taken = result.take_state();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->turn, 12);
  EXPECT_TRUE(RunningState::running().is(RunningState::Kind::Running));
  EXPECT_TRUE(RunningState::stopped().is(RunningState::Kind::Stopped));
}

TEST(RunningStateDeathTest, OnlyANewGameCarriesAState) {
  RunningState running = RunningState::running();
  EXPECT_DEATH(running.take_state(), "assertion failed: kind == RunningState::NewGame");
  RunningState taken = RunningState::new_game(std::make_unique<State>());
  // The first take uses the result up, so the second fails the same kind check as a result that
  // never had a state.
  taken.take_state();
  EXPECT_DEATH(taken.take_state(), "assertion failed: kind == RunningState::NewGame");
}

}  // namespace
}  // namespace tarnwick

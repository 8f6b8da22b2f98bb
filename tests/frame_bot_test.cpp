// A bot plays through whole frames of `update` with a real Display: random keys
// (modifiers included) and clicks reach every window the game can open, games are
// lost and started over, saved and loaded. The live game must stay one that the
// load check accepts and that goes to bytes and back unchanged.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "new_game.h"
#include "rng.h"
#include "savegame/savegame.h"
#include "temp_folder.h"
#include "update.h"

namespace tarnwick {
namespace {

constexpr Point kWorldSize{1'073'741'824, 1'073'741'824};
constexpr Point kDisplaySize{47, 30};

// Moves most of the time, so that turns pass; items now and then (a dose too many
// ends a game soon); now and then any key at all.
constexpr std::array<KeyCode, 13> kMoveKeys = {KeyCode::K,       KeyCode::J,       KeyCode::H,       KeyCode::L,
                                               KeyCode::Y,       KeyCode::U,       KeyCode::B,       KeyCode::N,
                                               KeyCode::NumPad1, KeyCode::NumPad5, KeyCode::NumPad9, KeyCode::Left,
                                               KeyCode::Up};
constexpr std::array<KeyCode, 5> kItemKeys = {KeyCode::D1, KeyCode::D2, KeyCode::D3, KeyCode::D4, KeyCode::D5};

class FrameBot : public test_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // where a save goes
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    TempFolderTest::TearDown();
  }

  std::vector<Key> frame_keys() {
    std::vector<Key> keys;
    const uint64_t roll = bot.range_u64(0, 99);
    if (roll < 68) {
      keys.push_back(Key::plain(kMoveKeys[bot.range_u64(0, kMoveKeys.size() - 1)]));
    } else if (roll < 70) {
      keys.push_back(Key::plain(kItemKeys[bot.range_u64(0, kItemKeys.size() - 1)]));
    } else if (roll < 74) {
      Key any = Key::plain(static_cast<KeyCode>(bot.range_u64(0, kKeyCodeCount - 1)));
      any.alt = bot.range_u64(0, 7) == 0;
      any.ctrl = bot.range_u64(0, 3) == 0;
      any.shift = bot.range_u64(0, 3) == 0;
      keys.push_back(any);
    } else if (roll < 76) {
      keys = {Key::plain(KeyCode::Q), Key::plain(KeyCode::Esc)};  // a menu keypress, then back
    }
    return keys;
  }

  Mouse frame_mouse() {
    Mouse mouse;
    mouse.tile_pos = {static_cast<int32_t>(bot.range_u64(0, kDisplaySize.x - 1)),
                      static_cast<int32_t>(bot.range_u64(0, kDisplaySize.y - 1))};
    mouse.screen_pos = {mouse.tile_pos.x * Display::kTileSize, mouse.tile_pos.y * Display::kTileSize};
    mouse.left_clicked = bot.range_u64(0, 49) == 0;
    mouse.right_clicked = bot.range_u64(0, 199) == 0;
    return mouse;
  }

  void expect_accepted(const State& state, int frame) {
    const std::optional<std::string> fault = savegame::find_load_fault(state);
    ASSERT_FALSE(fault) << "frame " << frame << ", seed " << state.seed << ": " << *fault;
  }

  void expect_sound(const State& state, int frame) {
    expect_accepted(state, frame);
    const std::vector<uint8_t> bytes = savegame::serialize_state(state);
    savegame::ByteReader reader(bytes);
    savegame::Decoded<State> back = savegame::read_state_le(reader);
    ASSERT_TRUE(back.has_value()) << "frame " << frame << ", seed " << state.seed;
    ASSERT_TRUE(back.value().saved_fields() == state.saved_fields()) << "frame " << frame << ", seed " << state.seed;
  }

  Isaac32 bot{20261221};
  Settings settings;
  Metrics metrics;
  Display display{kDisplaySize, {15, 15}};
  std::filesystem::path old_cwd_;
};

TEST_F(FrameBot, ThousandsOfTurnsOfRandomInputThroughWholeFrames) {
  auto state = std::make_unique<State>(
      new_game_with_seed(7, kWorldSize, 30, 17, kDisplaySize, false, ReplayLog(), false));
  int64_t turns = 0;
  int games = 1;
  int stops = 0;
  int loads = 0;
  int frame = 0;
  int checks = 0;
  int64_t next_save_turn = 150;
  for (; frame < 40'000 && turns < 3'000; ++frame) {
    const int32_t turn_before = state->turn;
    const bool over_before = state->game_over;
    const bool saved_before = std::filesystem::exists("SAVEDGAME.sav");
    const Window refused = Window::message("Error: could not load the game.");
    const bool refused_before = state->windows.top() == refused;
    std::vector<Key> keys = frame_keys();
    // Now and then a save from the middle of a game, which the next start loads.
    if (turns >= next_save_turn && state->turn > 0 && !state->game_over) {
      keys = {Key::plain(state->windows.top().is(Window::Kind::MainMenu) ? KeyCode::S : KeyCode::Esc)};
    }
    RunningState result = update(*state, Duration::from_millis(16), kDisplaySize, 60, keys, frame_mouse(), settings,
                                 metrics, display);
    ASSERT_FALSE(display.drawcalls().empty()) << "frame " << frame << " drew nothing";
    if (result.is(RunningState::Kind::NewGame)) {
      state = result.take_state();
      ++games;
    } else if (result.is(RunningState::Kind::Stopped)) {
      // Quit or Save and Quit: the next start of the program, which may load the save.
      state = std::make_unique<State>(new_game_with_seed(static_cast<uint32_t>(frame), kWorldSize, 30, 17,
                                                         kDisplaySize, false, ReplayLog(), false));
      ++stops;
      if (std::filesystem::exists("SAVEDGAME.sav")) {
        // It does, from the main menu: every file that the program saves loads back.
        for (KeyCode key : {KeyCode::Esc, KeyCode::L}) {
          const std::array<Key, 1> menu_key = {Key::plain(key)};
          update(*state, Duration::from_millis(16), kDisplaySize, 60, menu_key, Mouse{}, settings, metrics, display);
        }
        ASSERT_FALSE(std::filesystem::exists("SAVEDGAME.sav"))
            << "frame " << frame << ": the load refused a save of the program's own";
        ++loads;
        next_save_turn = turns + 200;
      }
    } else if (saved_before && !std::filesystem::exists("SAVEDGAME.sav")) {
      ++loads;  // the loaded game replaced this one, its turn count with it
    } else {
      // Every file that the program saves loads back.
      ASSERT_FALSE(saved_before && !refused_before && state->windows.top() == refused)
          << "frame " << frame << ": the load refused a save of the program's own";
      ASSERT_GE(state->turn, turn_before) << "frame " << frame << ": the turn count went back";
      turns += state->turn - turn_before;
    }
    // After every turn, every end of a game and every game put in place.
    const bool replaced =
        !result.is(RunningState::Kind::Running) || (saved_before && !std::filesystem::exists("SAVEDGAME.sav"));
    if (replaced || state->turn != turn_before || state->game_over != over_before) {
      expect_accepted(*state, frame);
      ++checks;
    }
    if (frame % 500 == 0) expect_sound(*state, frame);
  }
  expect_sound(*state, frame);
  EXPECT_GE(turns, 3'000) << "only " << turns << " turns in " << frame << " frames";
  EXPECT_GE(loads, 5) << "saved and loaded back only " << loads << " times";
  EXPECT_GT(games + stops + loads, 1) << "no game ended, restarted, quit or loaded in " << frame << " frames";
  RecordProperty("frames", frame);
  RecordProperty("games", games);
  RecordProperty("checks", checks);
  RecordProperty("loads", loads);
}

}  // namespace
}  // namespace tarnwick

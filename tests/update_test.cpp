// Whole frames through `update` with a real Display: the window stack's input,
// the actions it asks for, save and load on disk, the fade and the drawing.
#include "update.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "camera.h"
#include "log_capture.h"
#include "new_game.h"
#include "game_window.h"
#include "savegame/savegame.h"
#include "state_check.h"
#include "support/file_size_limit.h"
#include "temp_folder.h"
#include "windows/style.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Kind = Window::Kind;

constexpr Point kWorldSize{1'073'741'824, 1'073'741'824};
// The first row of carried items in the side panel: the food, when the player has it.
constexpr Point kFoodRow{32, 6};

// No seed is passed in, so a test that cares which game it has reads `state.seed` before the frame
// and compares it afterwards. The {47, 30} is the same size that `frame` hands to `update` and
// that the fixture's display is built with.
State fresh_game() { return new_game(kWorldSize, 30, 17, {47, 30}, false, false); }

Key key(KeyCode code) { return Key::plain(code); }

// The tile decides what a left click hits, so it is a parameter here. A menu entry or button
// reacts only where it is drawn.
Mouse left_click(Point tile) {
  Mouse m;
  m.tile_pos = tile;
  m.left_clicked = true;
  return m;
}

// The tile stays at its default, because the tests use a right click as "close this window"
// wherever the mouse is.
Mouse right_click() {
  Mouse m;
  m.right_clicked = true;
  return m;
}

// Lists the stack from bottom to top, so the last kind is the window that gets the input. What a
// window carries besides its kind, such as the text of a message, is dropped and has to be checked
// through `top().text()`.
std::vector<Kind> kinds(const State& state) {
  std::vector<Kind> out;
  for (const Window& w : state.windows.stack) out.push_back(w.kind());
  return out;
}

// A file that cannot be opened reads as an empty vector, the same as an empty file, so tests that
// must tell the two apart also ask `fs::exists`.
std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening the stream cuts an existing file to nothing first. An empty span therefore still leaves
// a file, of zero bytes, which the "empty" load case needs.
void write_bytes(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test runs in a working folder of its own, where the save file goes.
class UpdateTest : public ::testing::Test {
 protected:
  // The tests name the save by a relative path, so the current folder decides which file they see.
  // The old folder is remembered before the move, for `TearDown` to return to.
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ = test_support::fresh_temp_folder("tarnwick-update");
    fs::current_path(dir_);
  }
  // Leaves the folder before deleting it, so that the process does not stand in a folder that is
  // gone when the next test asks for its current path. The error code keeps a failed clean-up from
  // throwing.
  void TearDown() override {
    fs::current_path(old_cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One frame of 16 ms that changes the fixture's own `state`, `settings` and `display`, so
  // consecutive calls play on in the same game. Forty calls make 640 ms, which the fade tests
  // count on.
  RunningState frame(std::vector<Key> keys = {}, Mouse mouse = {}) {
    return update(state, Duration::from_millis(16), {47, 30}, 60, keys, mouse, settings, metrics, display);
  }

  // The running game with its main menu open, as Esc in the game leaves it.
  void open_menu() { state.windows.push(Window::main_menu()); }

  // A fresh game with these windows over it, full screen off.
  void start_over(std::initializer_list<Window> on_top) {
    // Replacing the state whole keeps windows, queued keys and flags of one table row out of the
    // next. The display and the working folder are not reset, so a row that leaves a file behind
    // must remove it or come last.
    state = fresh_game();
    // Pushed in the order given, so the last window in the list ends up on top: {main menu,
    // message} puts the message in front.
    for (const Window& w : on_top) state.windows.push(w);
    settings = {};
  }

  // Looks for an exactly equal draw call, colour and rectangle included, anywhere in the frame. It
  // says nothing about what is painted over what; for that a test has to compare positions in the
  // list.
  bool display_has(const Drawcall& call) const {
    return std::find(display.drawcalls().begin(), display.drawcalls().end(), call) != display.drawcalls().end();
  }

  // Turns a rectangle of tiles into the pixel rectangle of its fill, at 21 pixels a tile with both
  // corners included. Tiles (0, 0) to (46, 29) become pixels (0, 0) to (986, 629), since 46 * 21 +
  // 20 = 986 and 29 * 21 + 20 = 629.
  static Drawcall tile_fill(const Rectangle& tiles, Color color) {
    return drawcall::Fill{{color, 255},
                          {{tiles.top_left.x * 21, tiles.top_left.y * 21},
                           {tiles.bottom_right.x * 21 + 20, tiles.bottom_right.y * 21 + 20}}};
  }

  // GoogleTest builds a new fixture object for every test, so each starts from its own game
  // without calling `start_over`.
  State state = fresh_game();
  Settings settings;
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};
  fs::path dir_;
  fs::path old_cwd_;
};

// Every row checks the result, the window stack and the full screen setting together, so a key
// that does its own job and something else besides is caught too.
TEST_F(UpdateTest, MainMenuKeys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Mouse mouse;
    RunningState::Kind result;
    std::vector<Kind> stack;
    bool fullscreen;
  };
  // Expected stacks, bottom first. `menu` means that the main menu stayed open, `game` that it was
  // closed.
  const std::vector<Kind> menu = {Kind::Game, Kind::MainMenu};
  const std::vector<Kind> game = {Kind::Game};
  const std::vector<Kind> help = {Kind::Game, Kind::MainMenu, Kind::Help};
  const std::vector<Kind> message = {Kind::Game, Kind::MainMenu, Kind::Message};
  using R = RunningState::Kind;
  // The rows with several inputs fix the priority: Q is queued ahead of N, yet N is acted on, so
  // the menu's own order counts and not the order of typing. The Q row stands before the L row,
  // which would load a game instead of showing a message if Q had left a save in the folder.
  const Case cases[] = {
      {"Esc", {key(KeyCode::Esc)}, {}, R::Running, game, false},
      {"Ctrl+Esc", {{KeyCode::Esc, false, true, false}}, {}, R::Running, game, false},
      {"R", {key(KeyCode::R)}, {}, R::Running, game, false},
      {"right click", {}, right_click(), R::Running, game, false},
      {"N", {key(KeyCode::N)}, {}, R::NewGame, menu, false},
      {"N before Q", {key(KeyCode::Q), key(KeyCode::N)}, {}, R::NewGame, menu, false},
      {"?", {key(KeyCode::QuestionMark)}, {}, R::Running, help, false},
      {"H", {key(KeyCode::H)}, {}, R::Running, help, false},
      {"F", {key(KeyCode::F)}, {}, R::Running, menu, true},
      {"Q", {key(KeyCode::Q)}, {}, R::Stopped, menu, false},
      {"L without a file", {key(KeyCode::L)}, {}, R::Running, message, false},
      {"unused key", {key(KeyCode::Space)}, {}, R::Running, menu, false},
      {"nothing", {}, {}, R::Running, menu, false},
      {"Esc wins over right click and N", {key(KeyCode::N), key(KeyCode::Esc)}, right_click(), R::Running, game, false},
      {"click beside the entries reads the keys", {key(KeyCode::Q)}, left_click({11, 6}), R::Stopped, menu, false},
  };
  for (const Case& c : cases) {
    start_over({Window::main_menu()});
    const RunningState result = frame(c.keys, c.mouse);
    EXPECT_EQ(result.kind(), c.result) << c.name;
    EXPECT_EQ(kinds(state), c.stack) << c.name;
    EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.name;
    // Even a key that the menu has no use for must be gone, or it would reach whatever window is
    // on top in the next frame.
    EXPECT_TRUE(state.keys.queue.empty()) << c.name;
  }
}

TEST_F(UpdateTest, MainMenuClicksActBeforeAnyKey) {
  struct Case {
    Point tile;
    RunningState::Kind result;
    std::vector<Kind> stack;
    bool fullscreen;
  };
  using R = RunningState::Kind;
  // The first two rows click columns 12 and 31, the two ends of an entry; column 11 already counts
  // as beside it. Save and Quit comes last so that a save it writes cannot be found by the Load
  // row, which expects no file.
  const Case cases[] = {
      {{12, 6}, R::Running, {Kind::Game}, false},
      {{31, 8}, R::NewGame, {Kind::Game, Kind::MainMenu}, false},
      {{20, 10}, R::Running, {Kind::Game, Kind::MainMenu, Kind::Message}, false},  // Load, no file
      {{20, 12}, R::Running, {Kind::Game, Kind::MainMenu, Kind::Help}, false},
      {{20, 14}, R::Running, {Kind::Game, Kind::MainMenu}, true},
      {{20, 16}, R::Stopped, {Kind::Game, Kind::MainMenu}, false},  // Save and Quit
  };
  for (const Case& c : cases) {
    start_over({Window::main_menu()});
    // Q is queued too: the click wins, and the Q is gone after the frame.
    const RunningState result = frame({key(KeyCode::Q)}, left_click(c.tile));
    EXPECT_EQ(result.kind(), c.result) << c.tile.y;
    EXPECT_EQ(kinds(state), c.stack) << c.tile.y;
    EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.tile.y;
    EXPECT_TRUE(state.keys.queue.empty());
  }
}

// A lost or won game cannot be saved, so S must neither stop the program nor write a file. Row 14
// is Quit here, while in a running game the same row toggles the full screen: the entries shift
// with `game_over`. The second frame relies on S having left the menu open.
TEST_F(UpdateTest, GameOverMenuHasQuitAndNoSave) {
  state.game_over = true;
  open_menu();
  EXPECT_EQ(frame({key(KeyCode::S)}).kind(), RunningState::Kind::Running);
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav"));
  EXPECT_EQ(frame({}, left_click({20, 14})).kind(), RunningState::Kind::Stopped);  // Quit
}

// A new game is not put in place by `update`: it travels in the result, and the caller decides
// when to swap it in. Until then the old state must stay whole.
TEST_F(UpdateTest, NewGameCarriesAFreshStateAndLeavesTheCurrentOne) {
  // A new game starts at turn 0, so 57 tells the two games apart.
  state.turn = 57;
  open_menu();
  const uint32_t seed = state.seed;
  RunningState result = frame({key(KeyCode::N)});
  ASSERT_EQ(result.kind(), RunningState::Kind::NewGame);
  // `take_state` hands over ownership of the new game, which is why `result` is not const here as
  // it is in the table tests.
  const std::unique_ptr<State> next = result.take_state();
  EXPECT_EQ(kinds(*next), std::vector<Kind>{Kind::Game});
  EXPECT_EQ(next->turn, 0);
  EXPECT_EQ(next->display_size, (Point{47, 30}));
  EXPECT_EQ(state.turn, 57);
  EXPECT_EQ(state.seed, seed);
  // The current game is still drawn in this frame: its menu is on screen.
  EXPECT_TRUE(display_has(tile_fill({{0, 0}, {46, 29}}, style::kWindow)));
}

TEST_F(UpdateTest, AltEnterTogglesFullscreenWhateverElseIsHeld) {
  struct Case {
    std::vector<Key> keys;
    bool fullscreen;
  };
  // The first flag after the key code is Alt and the second is Ctrl. The last row queues a plain
  // Enter and two Alt+Enters and still expects full screen on: one frame toggles at most once,
  // where two toggles would have ended at off.
  const Case cases[] = {
      {{{KeyCode::Enter, true, false, false}}, true},
      {{{KeyCode::Enter, true, true, false}}, true},
      {{{KeyCode::Enter, true, false, true}}, true},
      {{key(KeyCode::Enter)}, false},
      {{{KeyCode::Enter, false, true, true}}, false},
      {{key(KeyCode::Enter), {KeyCode::Enter, true, false, false}, {KeyCode::Enter, true, false, false}}, true},
  };
  for (const Case& c : cases) {
    start_over({Window::main_menu()});
    frame(c.keys);
    EXPECT_EQ(settings.fullscreen, c.fullscreen);
    // The menu did not take an Alt+Enter as anything else.
    EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::MainMenu}));
  }
}

// Left and Right stop at the first and last page instead of wrapping round. Esc and the right
// click come before paging: a Right queued in the same frame leaves the page as it was. A left
// click inside the page neither closes the window nor keeps the keys from being read.
TEST_F(UpdateTest, HelpWindowPagesAndClosing) {
  struct Case {
    HelpPage from;
    std::vector<Key> keys;
    Mouse mouse;
    HelpPage to;
    bool open;
  };
  const Case cases[] = {
      {HelpPage::Intro, {key(KeyCode::Right)}, {}, HelpPage::NumpadControls, true},
      {HelpPage::Legend, {key(KeyCode::Right)}, {}, HelpPage::Legend, true},
      {HelpPage::Intro, {key(KeyCode::Left)}, {}, HelpPage::Intro, true},
      {HelpPage::HowToPlay, {key(KeyCode::Left)}, {}, HelpPage::ViKeys, true},
      {HelpPage::HowToPlay, {key(KeyCode::Right), key(KeyCode::Esc)}, {}, HelpPage::HowToPlay, false},
      {HelpPage::ViKeys, {key(KeyCode::Right)}, right_click(), HelpPage::ViKeys, false},
      {HelpPage::ViKeys, {key(KeyCode::N)}, {}, HelpPage::ViKeys, true},
      {HelpPage::ViKeys, {key(KeyCode::Right)}, left_click({20, 20}), HelpPage::HowToPlay, true},
  };
  for (const Case& c : cases) {
    start_over({Window::help()});
    // The page belongs to the state, not to the window, so it is set after `start_over` has
    // replaced the state, and it can still be read below once the window has closed.
    state.help_page = c.from;
    frame(c.keys, c.mouse);
    EXPECT_EQ(state.help_page, c.to);
    EXPECT_EQ(state.windows.top().is(Kind::Help), c.open);
  }
}

// Here a key with no meaning of its own closes the screen, unlike in the main menu, where it does
// nothing.
TEST_F(UpdateTest, EndScreenInput) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Mouse mouse;
    RunningState::Kind result;
    std::vector<Kind> stack;
  };
  using R = RunningState::Kind;
  const std::vector<Kind> end = {Kind::Game, Kind::Endgame};
  // A click at (9, 24) starts a new game but one at (10, 24) hits nothing. That miss also swallows
  // the queued N, whereas a miss in the main menu lets the keys through. "Any other key" leaves
  // the bare game: `game_over` alone does not put the end screen back.
  const Case cases[] = {
      {"N", {key(KeyCode::N)}, {}, R::NewGame, end},
      {"Esc", {key(KeyCode::Esc)}, {}, R::Running, {Kind::Game, Kind::Endgame, Kind::MainMenu}},
      {"?", {key(KeyCode::QuestionMark)}, {}, R::Running, {Kind::Game, Kind::Endgame, Kind::Help}},
      {"H", {key(KeyCode::H)}, {}, R::Running, {Kind::Game, Kind::Endgame, Kind::Help}},
      {"any other key", {key(KeyCode::Space)}, {}, R::Running, {Kind::Game}},
      {"right click", {}, right_click(), R::Running, {Kind::Game}},
      {"nothing", {}, {}, R::Running, end},
      {"new game button", {}, left_click({9, 24}), R::NewGame, end},
      {"help button's extra column", {key(KeyCode::N)}, left_click({25, 24}), R::Running,
       {Kind::Game, Kind::Endgame, Kind::Help}},
      {"menu button", {}, left_click({34, 24}), R::Running, {Kind::Game, Kind::Endgame, Kind::MainMenu}},
      {"left click beside the buttons waits", {key(KeyCode::N)}, left_click({10, 24}), R::Running, end},
  };
  for (const Case& c : cases) {
    start_over({Window::endgame()});
    state.game_over = true;
    const RunningState result = frame(c.keys, c.mouse);
    EXPECT_EQ(result.kind(), c.result) << c.name;
    EXPECT_EQ(kinds(state), c.stack) << c.name;
    EXPECT_TRUE(state.keys.queue.empty()) << c.name;
  }
}

TEST_F(UpdateTest, MessageWindowGoesOnAnyKeyOrClick) {
  struct Case {
    std::vector<Key> keys;
    Mouse mouse;
    bool closes;
  };
  // The tile is left at its default, since a message closes on a click at any place.
  Mouse left;
  left.left_clicked = true;
  const Case cases[] = {
      {{key(KeyCode::N)}, {}, true}, {{key(KeyCode::Esc)}, {}, true}, {{}, left, true},
      {{}, right_click(), true},     {{}, {}, false},
  };
  for (const Case& c : cases) {
    start_over({Window::main_menu(), Window::message("Error: could not load the game.")});
    const RunningState result = frame(c.keys, c.mouse);
    EXPECT_EQ(result.kind(), RunningState::Kind::Running);
    // Only the message went: an N did not also start a game from the menu below.
    const std::vector<Kind> closed = {Kind::Game, Kind::MainMenu};
    const std::vector<Kind> open = {Kind::Game, Kind::MainMenu, Kind::Message};
    EXPECT_EQ(kinds(state), c.closes ? closed : open);
  }
}

TEST_F(UpdateTest, MessageIsDrawnOverTheMenu) {
  open_menu();
  state.windows.push(Window::message("Error: could not save the game."));
  frame();
  // Draw calls are painted in list order, so a later one covers an earlier one. The list is held
  // by reference, and no frame runs while the iterators into it are in use.
  const auto& calls = display.drawcalls();
  const auto menu_frame = std::find(calls.begin(), calls.end(), tile_fill({{0, 0}, {46, 29}}, style::kWindow));
  const auto message_frame = std::find(calls.begin(), calls.end(), tile_fill({{3, 0}, {42, 9}}, style::kWindow));
  // Both must be found before they are compared: a missing message would give `end()`, which is
  // greater than the menu's position, and the order check would pass for nothing.
  ASSERT_NE(menu_frame, calls.end());
  ASSERT_NE(message_frame, calls.end());
  EXPECT_LT(menu_frame, message_frame);
}

TEST_F(UpdateTest, SaveAndQuitThenLoadGivesBackTheSameGame) {
  // Differs from the 0 of a fresh game, so the check after the load shows that the saved game came
  // back.
  state.turn = 12;
  open_menu();
  ASSERT_EQ(frame({key(KeyCode::S)}).kind(), RunningState::Kind::Stopped);
  ASSERT_TRUE(fs::exists("SAVEDGAME.sav"));
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav.tmp"));
  // Sizes are enough at this point; the contents are compared field by field after the load.
  EXPECT_EQ(file_bytes("SAVEDGAME.sav").size(), savegame::serialize_state(state).size());
  const State saved = std::move(state);

  // A later run: another game, its menu opened, Load game.
  state = fresh_game();
  // The saved game is in `saved` now, and this is another one, so what the load brings back can
  // only come from the file.
  open_menu();
  ASSERT_EQ(frame({key(KeyCode::L)}).kind(), RunningState::Kind::Running);
  // A successful load uses up the save, which is also why the second L at the end finds nothing.
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav"));
  EXPECT_EQ(state.turn, 12);
  // Saved from the menu over the game: back in the game.
  EXPECT_EQ(kinds(state), std::vector<Kind>{Kind::Game});
  // The game was saved with its menu open but comes back without it. Pushing the menu again makes
  // the window stack equal to the saved one for the comparison, and gives the last L a menu to act
  // in.
  state.windows.push(Window::main_menu());
  // Field by field: the chunks may come out of the file in another order.
  EXPECT_TRUE(state.saved_fields() == saved.saved_fields());
  EXPECT_EQ(state.world, saved.world);
  EXPECT_EQ(state.player, saved.player);

  // A second load finds no file.
  frame({key(KeyCode::L)});
  EXPECT_EQ(state.windows.top().text(), "Error: could not load the game.");
}

TEST_F(UpdateTest, FailedLoadsKeepTheGameAndTheFile) {
  State reference = fresh_game();
  const std::vector<uint8_t> good = savegame::serialize_state(reference);
  State broken = fresh_game();
  broken.chunk_size = 31;  // decodes, but fails the check
  const std::vector<uint8_t> unchecked = savegame::serialize_state(broken);
  struct Case {
    const char* name;
    std::optional<std::vector<uint8_t>> file;
  };
  // No file and an empty file are separate cases: `nullopt` writes nothing, an empty vector writes
  // a file of zero bytes. The truncated one is the first half of a good save.
  const Case cases[] = {
      {"no file", std::nullopt},
      {"empty", std::vector<uint8_t>{}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"fails the check", unchecked},
  };
  for (const Case& c : cases) {
    start_over({Window::main_menu()});
    const uint32_t seed = state.seed;
    if (c.file) write_bytes("SAVEDGAME.sav", *c.file);
    EXPECT_EQ(frame({key(KeyCode::L)}).kind(), RunningState::Kind::Running) << c.name;
    EXPECT_EQ(state.seed, seed) << c.name;
    ASSERT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::MainMenu, Kind::Message})) << c.name;
    EXPECT_EQ(state.windows.top().text(), "Error: could not load the game.") << c.name;
    // A load that works deletes the file, so a failed one must be shown to leave it, byte for
    // byte.
    EXPECT_EQ(fs::exists("SAVEDGAME.sav"), c.file.has_value()) << c.name;
    if (c.file) {
      EXPECT_EQ(file_bytes("SAVEDGAME.sav"), *c.file) << c.name;
    }
    // The rows share one working folder, so the file has to go before the next row starts.
    std::error_code ec;
    fs::remove("SAVEDGAME.sav", ec);
  }
}

TEST_F(UpdateTest, FailedSaveKeepsTheGameAndTheOlderSave) {
  // These bytes need not be a real save, as nothing loads them; they only have to come through
  // unchanged.
  const std::vector<uint8_t> older = {1, 2, 3};
  write_bytes("SAVEDGAME.sav", older);
  // Something that is not a file stands where the save is written first.
  fs::create_directory("SAVEDGAME.sav.tmp");
  open_menu();
  EXPECT_EQ(frame({key(KeyCode::S)}).kind(), RunningState::Kind::Running);
  ASSERT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::MainMenu, Kind::Message}));
  EXPECT_EQ(state.windows.top().text(), "Error: could not save the game.");
  EXPECT_EQ(file_bytes("SAVEDGAME.sav"), older);
  // The message goes on the next key, and the game goes on.
  EXPECT_EQ(frame({key(KeyCode::S)}).kind(), RunningState::Kind::Running);
  // This S went into closing the message. Had it reached the menu as well, the save would have
  // failed again and a new message would be on the stack.
  EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::MainMenu}));
}

// Needs a system with /proc, as on Linux; elsewhere changing into it throws and the test fails.
// `TearDown` leads back to the old folder from here too.
TEST_F(UpdateTest, SaveIntoAFolderThatCannotBeWritten) {
  // Nobody, not even the superuser, creates files here.
  fs::current_path("/proc");
  open_menu();
  EXPECT_EQ(frame({key(KeyCode::S)}).kind(), RunningState::Kind::Running);
  EXPECT_EQ(state.windows.top().text(), "Error: could not save the game.");
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav"));
}

TEST_F(UpdateTest, ASaveThatTheDiskRefusesKeepsTheOlderSaveAndLogsWhy) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit on the size of the files a process writes";
#else
  const std::vector<uint8_t> older = {1, 2, 3};
  write_bytes("SAVEDGAME.sav", older);
  open_menu();
  // As a full disk or a quota would: the last bytes of the save do not fit.
  const size_t size = savegame::serialize_state(state).size();
  test_support::LogCapture log;
  RunningState result = RunningState::running();
  {
    test_support::FileSizeLimit limit(size - 1);
    ASSERT_TRUE(limit.set());
    result = frame({key(KeyCode::S)});
  }
  EXPECT_EQ(result.kind(), RunningState::Kind::Running);
  EXPECT_EQ(state.windows.top().text(), "Error: could not save the game.");
  const auto errors = log.messages_starting_with("Error saving the game: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(fmt::format("Os {{ code: {}, ", EFBIG)), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("SAVEDGAME.sav.tmp"), std::string::npos) << errors[0];
  EXPECT_EQ(file_bytes("SAVEDGAME.sav"), older);
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav.tmp"));
#endif
}

TEST_F(UpdateTest, ExitAfterADeathStopsWithoutDrawing) {
  state.exit_after = true;
  frame();
  // The rectangle added next is a marker: if the following frame cleared the display or drew
  // anything, the count would no longer be exactly one higher.
  const size_t drawn = display.drawcalls().size();
  display.draw_rectangle({{0, 0}, {0, 0}}, {1, 2, 3});
  state.player.dead = true;
  EXPECT_EQ(frame().kind(), RunningState::Kind::Stopped);
  // Nothing was cleared or drawn, and no end screen came.
  EXPECT_EQ(display.drawcalls().size(), drawn + 1);
  EXPECT_EQ(kinds(state), std::vector<Kind>{Kind::Game});

  // The player still carries the `dead` flag set above, but invincibility outweighs it and the
  // program runs on.
  state.player.invincible = true;
  EXPECT_EQ(frame().kind(), RunningState::Kind::Running);
}

// Ending the program after a lost game is an option of the run: a loaded game
// takes it from the program that loads it, whatever its file says. A lost game
// with its fade running (which the program never saves) shows its end screen in a
// run without the option, and ends a run with it at the next frame.
TEST_F(UpdateTest, ALoadedGameEndsTheProgramAsTheRunSaysNotAsItsFile) {
  struct Case {
    bool run;
    bool file;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    const std::string name = fmt::format("run {}, file {}", c.run, c.file);
    State lost = fresh_game();
    lost.exit_after = c.file;
    lost.player.take_effect(Modifier::Death{});
    check_game_over(lost, true);
    lost.windows.push(Window::main_menu());
    ASSERT_EQ(savegame::find_load_fault(lost), std::nullopt) << name;
    write_bytes("SAVEDGAME.sav", savegame::serialize_state(lost));

    start_over({Window::main_menu()});
    state.exit_after = c.run;
    ASSERT_EQ(frame({key(KeyCode::L)}).kind(), RunningState::Kind::Running) << name;
    ASSERT_TRUE(state.game_over && state.screen_fade) << name;
    EXPECT_EQ(state.exit_after, c.run) << name;
    if (c.run) {
      EXPECT_EQ(frame().kind(), RunningState::Kind::Stopped) << name;
      continue;
    }
    for (int i = 0; i < 300 && !state.windows.top().is(Kind::Endgame); ++i) {
      ASSERT_EQ(frame().kind(), RunningState::Kind::Running) << name << " frame " << i;
    }
    EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::Endgame})) << name;
    // A new game from here keeps the run's option too.
    RunningState next = frame({key(KeyCode::N)});
    ASSERT_TRUE(next.is(RunningState::Kind::NewGame)) << name;
    EXPECT_FALSE(next.take_state()->exit_after) << name;
  }
}

// A flood of keys: a frame takes in a frame's worth and drops the rest, the
// commands never wait beyond their bound however long the flood goes on, a click
// on a carried item still goes first, and the game saves and loads back.
TEST_F(UpdateTest, AFloodOfKeysFillsTheQueuesOnlyToTheirBounds) {
  // The same map every run, and bare ground on the walk north: an item picked up on
  // the way, or a blast that holds the turn, would change what the click meets.
  state = new_game_with_seed(20261221, kWorldSize, 30, 17, {47, 30}, false, ReplayLog(), false);
  for (int32_t y = -12; y <= 0; ++y) {
    Cell* cell = state.world.cell_mut(state.player.pos + Point{0, y});
    ASSERT_NE(cell, nullptr);
    cell->tile.kind = TileKind::Empty;
    cell->items.clear();
  }
  state.player.inventory.push_back(kFoodItem);
  const std::vector<Key> flood(3 * 64, key(KeyCode::K));
  // The typed commands fill up to 64, and the player steps on one of them.
  for (int i = 0; i < 4; ++i) {
    frame(flood);
    EXPECT_EQ(state.commands.size(), 63u) << i;
  }
  // The click goes in front of 64 typed ones, and the player eats.
  frame(flood, left_click(kFoodRow));
  EXPECT_TRUE(state.player.inventory.empty());
  EXPECT_EQ(state.commands.size(), 64u);

  // A frame's keys past its bound are dropped, even one that the menu would take.
  open_menu();
  std::vector<Key> late_save(kMostFrameKeys, key(KeyCode::Z));
  late_save.push_back(key(KeyCode::S));
  EXPECT_EQ(frame(late_save).kind(), RunningState::Kind::Running);
  EXPECT_FALSE(fs::exists("SAVEDGAME.sav"));
  std::vector<Key> save = flood;
  save[kMostFrameKeys - 1] = key(KeyCode::S);
  ASSERT_EQ(frame(save).kind(), RunningState::Kind::Stopped);
  const size_t waiting = state.commands.size();

  start_over({Window::main_menu()});
  ASSERT_EQ(frame({key(KeyCode::L)}).kind(), RunningState::Kind::Running);
  EXPECT_EQ(kinds(state), std::vector<Kind>{Kind::Game});
  EXPECT_EQ(state.commands.size(), waiting);
}

// While a blast holds the turn the player carries nothing out, and a held key
// keeps the queue full: each click still goes first, and the newest typed command
// makes room for it.
TEST_F(UpdateTest, ClicksWhileABlastHoldsTheTurnPushOutTheNewestTypedCommand) {
  state = new_game_with_seed(20261221, kWorldSize, 30, 17, {47, 30}, false, ReplayLog(), false);
  state.player.inventory.assign(3, kFoodItem);
  // A monster with its point left, so that the turn waits for the blast.
  const Point waiting_at = state.player.pos + Point{10, 0};
  Cell* cell = state.world.cell_mut(waiting_at);
  cell->tile.kind = TileKind::Empty;
  state.world.chunk_mut(waiting_at)->add_monster(Monster::make(MonsterKind::Anxiety, waiting_at, state.rng));
  state.world.monster_on_pos(waiting_at)->ap.value = Rational(1);
  constexpr KeyCode kWalk[] = {KeyCode::K, KeyCode::J, KeyCode::H, KeyCode::L,
                               KeyCode::Y, KeyCode::U, KeyCode::B, KeyCode::N};
  std::vector<Key> flood;
  std::deque<Command> typed;
  for (size_t i = 0; i < 3 * 64; ++i) {
    flood.push_back(key(kWalk[i % 8]));
    if (typed.size() < 64) typed.push_back(*key_command(flood.back()));
  }

  frame(flood, left_click(kFoodRow));
  ASSERT_TRUE(state.explosion) << "the player ate";
  ASSERT_EQ(state.player.ap, 0);
  EXPECT_EQ(state.commands, typed);
  frame(flood);
  EXPECT_EQ(state.commands, typed) << "64 typed commands, no more";
  frame(flood, left_click(kFoodRow));
  std::deque<Command> expected = typed;
  expected.push_front(Command::UseFood);
  EXPECT_EQ(state.commands.size(), 65u);
  EXPECT_EQ(state.commands, expected);
  frame(flood, left_click(kFoodRow));
  ASSERT_TRUE(state.explosion) << "the blast still holds the turn";
  expected.push_front(Command::UseFood);
  expected.pop_back();
  EXPECT_EQ(state.commands.size(), 65u);
  EXPECT_EQ(state.commands, expected);
  EXPECT_EQ(find_state_fault(state), std::nullopt);
}

// A save of an earlier build, whose commands waited without end, loads with the
// ones in front, and the player goes on with them.
TEST_F(UpdateTest, ASaveWithAMillionWaitingCommandsLoadsAndPlays) {
  // Invincible, so that the withdrawal of sixty-five turns does not end the game.
  State saved = new_game_with_seed(20261221, kWorldSize, 30, 17, {47, 30}, false, ReplayLog(), true);
  for (int32_t x = -1; x <= 1; ++x) {
    Cell* cell = saved.world.cell_mut(saved.player.pos + Point{x, 0});
    cell->tile.kind = TileKind::Empty;
    cell->items.clear();
  }
  for (int i = 0; i < 1'000'000; ++i) saved.commands.push_back(i < 65 && i % 2 == 0 ? Command::E : Command::W);
  saved.windows.push(Window::main_menu());
  write_bytes("SAVEDGAME.sav", savegame::serialize_state(saved));

  start_over({Window::main_menu()});
  ASSERT_EQ(frame({key(KeyCode::L)}).kind(), RunningState::Kind::Running);
  ASSERT_EQ(kinds(state), std::vector<Kind>{Kind::Game});
  EXPECT_EQ(state.commands, std::deque<Command>(saved.commands.begin(), saved.commands.begin() + 65));
  const Point start = state.player.pos;
  for (size_t left = 64;; --left) {
    frame();
    ASSERT_EQ(state.commands.size(), left);
    ASSERT_EQ(find_state_fault(state), std::nullopt) << left;
    if (left == 0) break;
  }
  // Thirty-three steps east and thirty-two back.
  EXPECT_EQ(state.player.pos, (start + Point{1, 0}));
  EXPECT_EQ(state.turn, 65);
}

TEST_F(UpdateTest, ClocksAdvanceAndUnusedKeysAreDiscarded) {
  open_menu();
  // Calls `update` directly because `frame` is fixed at 16 ms. The Z means nothing to the open
  // menu, and a single frame must move both clocks by the full 40 ms.
  update(state, Duration::from_millis(40), {47, 30}, 60, std::vector<Key>{key(KeyCode::Z)}, {}, settings, metrics,
         display);
  EXPECT_EQ(state.clock, Duration::from_millis(40));
  EXPECT_EQ(state.replay_step, Duration::from_millis(40));
  EXPECT_TRUE(state.keys.queue.empty());
}

TEST_F(UpdateTest, TheEndOfTheFadeOutPushesTheEndScreenAndDrawsIt) {
  state.game_over = true;
  state.endgame_after_fade = true;
  // The fade-out has 10 ms left of its 2,500, so one frame of 16 ms ends it. The wait that follows
  // starts with its full 200 ms: the 6 ms of overshoot are not taken off.
  state.screen_fade = ScreenFade{{0, 0, 0},
                                 Duration::from_millis(2500),
                                 Duration::from_millis(200),
                                 Duration::from_millis(300),
                                 Timer{Duration::from_millis(2500), Duration::from_millis(10)},
                                 FadePhase::FadeOut};
  frame();
  ASSERT_TRUE(state.screen_fade);
  EXPECT_EQ(state.screen_fade->phase, FadePhase::Wait);
  EXPECT_EQ(state.screen_fade->timer.remaining, Duration::from_millis(200));
  EXPECT_TRUE(state.reveal_map);
  EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::Endgame}));
  EXPECT_TRUE(display_has(tile_fill({{4, 7}, {42, 25}}, style::kInner)));
  EXPECT_EQ(display.fade().alpha, 0);

  // Wait and fade-in run out; then the fade is gone, and the end screen was pushed once.
  for (int i = 0; i < 40; ++i) frame();
  // At 16 ms a frame the wait of 200 ms takes 13 frames and the fade-in of 300 ms takes 19. One
  // more frame removes the finished fade, so 40 frames are enough.
  EXPECT_FALSE(state.screen_fade);
  EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::Endgame}));
}

TEST_F(UpdateTest, FadePhasesInOrder) {
  // Every phase lasts exactly one frame, so each call below ends one: a timer that reaches zero
  // exactly counts as finished.
  state.screen_fade = ScreenFade{{0, 0, 0},
                                 Duration::from_millis(16),
                                 Duration::from_millis(16),
                                 Duration::from_millis(16),
                                 Timer::make(Duration::from_millis(16)),
                                 FadePhase::FadeOut};
  state.windows.push(Window::main_menu());  // the fade runs whatever window is on top
  std::vector<FadePhase> phases;
  for (int i = 0; i < 3; ++i) {
    frame();
    // Stops the test before the fade is dereferenced. In the third round the fade is still there
    // in its `Done` phase; the frame after the loop is the one that clears it.
    ASSERT_TRUE(state.screen_fade);
    phases.push_back(state.screen_fade->phase);
  }
  EXPECT_EQ(phases, (std::vector<FadePhase>{FadePhase::Wait, FadePhase::FadeIn, FadePhase::Done}));
  frame();
  EXPECT_FALSE(state.screen_fade);
  // Without endgame_after_fade no end screen comes.
  EXPECT_EQ(kinds(state), (std::vector<Kind>{Kind::Game, Kind::MainMenu}));
}

TEST_F(UpdateTest, MenuDrawingHighlightsTheEntryUnderTheMouse) {
  open_menu();
  Mouse over;
  over.tile_pos = {12, 8};
  // The mouse is over the first column of the entry without a click, and the highlight must still
  // cover all of it, columns 12 to 31.
  frame({}, over);
  EXPECT_EQ(display.clear_background_color(), (Color{0, 0, 0}));
  EXPECT_TRUE(display_has(tile_fill({{12, 8}, {31, 8}}, style::kHighlight)));
  EXPECT_EQ(display.fade().alpha, 0);
}

}  // namespace
}  // namespace tarnwick

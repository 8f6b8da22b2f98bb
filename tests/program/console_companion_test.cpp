// tarnwick-console.exe, the console companion of the Windows program: what the game
// prints comes back through it, its exit status is the game's, and the arguments reach
// the game as they were given. It starts nothing but the game: not itself, not a copy of
// itself, and says where the game belongs when it is missing. A console made for it alone
// waits for a key before a stop's message would close with it. Ctrl+C and Ctrl+Break end
// the game, which it waits for.
//
// The tests at a console need a desktop: under wine a console's input and the stand-in
// game's window need an X display, which the real-window tests give them
// (tests/e2e/console_companion.sh); without one they skip.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform.h"
#include "support/job.h"
#include "support/platform_support.h"
#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr int kNotStarted = 1;
constexpr DWORD kEndedByCtrlC = 0xC000013A;
constexpr DWORD kPatienceMs = 30'000;
const std::string kPressAKey = "Press a key to close this window.";

class ConsoleCompanionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(companion_)) GTEST_SKIP() << "no console companion in this build";
    dir_ = fs::temp_directory_path() / ("tarnwick-console-" + std::to_string(test_support::process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  test_support::ProgramRun run(const std::vector<std::string>& args) {
    return test_support::run_program(companion_, {args, dir_, {}, {}});
  }

  fs::path companion_ = test_support::built_program("tarnwick-console");
  fs::path dir_;
};

TEST_F(ConsoleCompanionTest, ReturnsTheGamesOutputAndStatus) {
  const test_support::ProgramRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tarnwick " TARNWICK_VERSION "\n");
  EXPECT_EQ(version.err, "");

  const test_support::ProgramRun bogus = run({"--bogus"});
  EXPECT_EQ(bogus.status, 1);
  EXPECT_NE(bogus.err.find("--bogus"), std::string::npos) << bogus.err;
  EXPECT_EQ(bogus.out, "");
  // The game ran in the folder it was started in: its log is there.
  EXPECT_TRUE(fs::exists(dir_ / "tarnwick.log"));
}

TEST_F(ConsoleCompanionTest, HandsTheArgumentsOnUnchanged) {
  // Blanks, a backslash before the closing quote, and letters beyond ASCII.
  const std::string name = "r\xC3\xA9plique \xE6\x97\xA5 dir\\";
  fs::create_directories(dir_ / platform::path_from_utf8(name));
  const std::string file = name + "r.log";
  const test_support::ProgramRun r = run({"--replay-file", file, "--remote"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("The \"remote\" feature was not compiled in."), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / platform::path_from_utf8(file)));
}

// What lies beside the companion where the game belongs, as a player tidying the folder
// may leave it.
enum class Beside { Nothing, ItselfRenamed, AHardLink, ACopy };

std::string refusal(Beside beside, const fs::path& self, const fs::path& game) {
  switch (beside) {
    case Beside::Nothing:
      return "tarnwick-console: the game is not there: it was looked for at " + platform::utf8_of(game) +
             ".\ntarnwick-console.exe and tarnwick.exe belong together in one folder.\n";
    case Beside::ItselfRenamed:
    case Beside::AHardLink:
      return "tarnwick-console: " + platform::utf8_of(self) + " would start itself: " + platform::utf8_of(game) +
             " is this program, not the game.\nThe game's own tarnwick.exe belongs there instead.\n";
    case Beside::ACopy:
      return "tarnwick-console: " + platform::utf8_of(self) +
             " would start a console program: " + platform::utf8_of(game) +
             " is not the game, which opens a window (a copy of tarnwick-console.exe would start itself "
             "again).\nThe game's own tarnwick.exe belongs there instead.\n";
  }
  return {};
}

struct Refusal {
  const char* name;
  const char* folder;  // UTF-8
  Beside beside;
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class FromAScript : public ConsoleCompanionTest, public ::testing::WithParamInterface<Refusal> {};

// In a script: the message on standard error, status 1, and no program started but the
// one the script ran, which has ended. Without a console, so that Windows starts no
// console host for it either.
TEST_P(FromAScript, SaysWhyAndStartsNothing) {
  const Refusal& row = GetParam();
  const fs::path folder = dir_ / platform::path_from_utf8(row.folder);
  fs::create_directories(folder);
  const fs::path game = folder / "tarnwick.exe";
  fs::path self = folder / "tarnwick-console.exe";
  if (row.beside == Beside::ItselfRenamed) self = game;
  fs::copy_file(companion_, self);
  if (row.beside == Beside::AHardLink) fs::create_hard_link(self, game);
  if (row.beside == Beside::ACopy) fs::copy_file(companion_, game);

  test_support::ProgramStart script{{"--version"}, folder, {}, {}};
  script.no_console = true;
  const test_support::ProgramRun r = test_support::run_program(self, script);
  EXPECT_EQ(r.status, kNotStarted);
  EXPECT_EQ(r.err, refusal(row.beside, self, game));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.processes, 1);
}

INSTANTIATE_TEST_SUITE_P(ConsoleCompanionRefusal, FromAScript,
                         ::testing::Values(Refusal{"the_game_missing", "plain", Beside::Nothing},
                                           // Every letter of the path reaches the script.
                                           Refusal{"the_game_missing_from_a_folder_named_beyond_ASCII",
                                                   "jeu \xC3\xA9t\xC3\xA9 \xE6\x97\xA5", Beside::Nothing},
                                           Refusal{"itself_renamed_to_the_game", "renamed", Beside::ItselfRenamed},
                                           // The same file under another name.
                                           Refusal{"a_hard_link_to_itself_as_the_game", "linked", Beside::AHardLink},
                                           // Another file, of the same kind: it would start itself in turn.
                                           Refusal{"a_copy_of_itself_as_the_game", "copied", Beside::ACopy}),
                         [](const auto& row) { return std::string(row.param.name); });

// The companion at a console of Windows' own, with the stand-in game beside it where the
// test needs one, and the stand-in's pacing events.
class AtAConsole : public ConsoleCompanionTest {
 protected:
  void SetUp() override {
    ConsoleCompanionTest::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists(probe_)) GTEST_SKIP() << "no companion probe in this build";
    if (!test_support::desktop_available()) GTEST_SKIP() << "no desktop for consoles and windows";
    self_ = dir_ / "tarnwick-console.exe";
    fs::copy_file(companion_, self_);
    static int runs = 0;
    tag_ = std::to_wstring(test_support::process_id()) + L"-" + std::to_wstring(++runs);
    ready_ = stand_in_event(L"ready");
    window_ = stand_in_event(L"window");
    asked_ = stand_in_event(L"asked");
    go_ = stand_in_event(L"go");
    hidden_ = stand_in_event(L"hidden");
    watching_ = stand_in_event(L"watching");
    look_ = stand_in_event(L"look");
  }
  void TearDown() override {
    companion_run_.reset();
    for (HANDLE e : {ready_, window_, asked_, go_, hidden_, watching_, look_}) {
      if (e != nullptr) CloseHandle(e);
    }
    ConsoleCompanionTest::TearDown();
  }

  void place_the_stand_in() { fs::copy_file(probe_, dir_ / "tarnwick.exe"); }
  // The companion's arguments, which it hands to the stand-in game.
  std::vector<std::wstring> stand_in(const wchar_t* mode, int status) { return {tag_, mode, std::to_wstring(status)}; }

  // The companion's command line with these arguments.
  std::wstring line(const std::vector<std::wstring>& args) {
    std::wstring out = L"\"" + self_.wstring() + L"\"";
    for (const std::wstring& arg : args) test_support::append_quoted(out, arg);
    return out;
  }

  // The program (the companion, unless another is named) started with this command line,
  // these creation flags and this start-up information.
  test_support::JobRun& start(const std::wstring& command, DWORD flags, STARTUPINFOW startup = {},
                              const fs::path& program = {}) {
    startup.cb = sizeof startup;
    companion_run_ = std::make_unique<test_support::JobRun>((program.empty() ? self_ : program).wstring(), command,
                                                            flags, startup, dir_.c_str());
    return *companion_run_;
  }

  // The player's hands or eyes at the companion's console.
  test_support::ProgramRun at_its_console(const char* what) const {
    return test_support::run_program(probe_, {{what, std::to_string(companion_run_->id())}, dir_, {}, {}});
  }

  // The console's text once it shows the line, or what it showed last when the companion
  // ended first or the patience ran out.
  std::string screen_once_it_shows(const std::string& line) {
    std::string screen;
    for (DWORD waited = 0; waited < kPatienceMs && !companion_run_->wait(0); waited += 100) {
      screen = at_its_console("screen").out;
      if (screen.find("\n" + line + "\n") != std::string::npos || screen.starts_with(line + "\n")) break;
      Sleep(100);
    }
    return screen;
  }

  bool stand_in_says(HANDLE e) { return WaitForSingleObject(e, kPatienceMs) == WAIT_OBJECT_0; }

  HANDLE stand_in_event(const wchar_t* name) {
    return CreateEventW(nullptr, TRUE, FALSE, (L"Local\\tarnwick-probe-" + tag_ + L"-" + name).c_str());
  }

  HANDLE ready_ = nullptr, window_ = nullptr, asked_ = nullptr, go_ = nullptr, hidden_ = nullptr;
  HANDLE watching_ = nullptr, look_ = nullptr;
  fs::path probe_ = test_support::built_program("tarnwick_companion_probe");
  fs::path self_;
  std::wstring tag_;
  std::unique_ptr<test_support::JobRun> companion_run_;
};

// Where the companion's console comes from.
enum class Console { ItsOwn, ItsOwnHidden, ItsOwnWithoutAWindow, ItsOwnWithInputFromAFile, ACommandPrompts };
// What the game beside it does, if it is there.
enum class Game { Missing, StopsWithStatus1, EndsWell };

struct KeyWait {
  const char* name;
  Console console;
  Game game;
  bool waits;
};

void PrintTo(const KeyWait& row, std::ostream* out) { *out << row.name; }

class OnAConsole : public AtAConsole, public ::testing::WithParamInterface<KeyWait> {};

TEST_P(OnAConsole, WaitsForAKeyOnlyWhereItsConsoleWouldCloseOnAStop) {
  const KeyWait& row = GetParam();
  std::vector<std::wstring> args;
  if (row.game != Game::Missing) {
    place_the_stand_in();
    args = stand_in(L"exit", row.game == Game::EndsWell ? 0 : 1);
  }
  const int expected = row.game == Game::EndsWell ? 0 : 1;
  STARTUPINFOW startup{};
  DWORD flags = CREATE_NEW_CONSOLE;
  fs::path program;
  HANDLE input = nullptr;
  switch (row.console) {
    case Console::ItsOwn:
      break;
    case Console::ItsOwnHidden:
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_HIDE;
      break;
    case Console::ItsOwnWithoutAWindow:
      flags = CREATE_NO_WINDOW;
      break;
    case Console::ItsOwnWithInputFromAFile: {
      // Output and error stay the new console's.
      std::ofstream(dir_ / "input.txt") << "x\n";
      SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      input = CreateFileW((dir_ / "input.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0,
                          nullptr);
      ASSERT_NE(input, INVALID_HANDLE_VALUE);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = input;
      break;
    }
    case Console::ACommandPrompts: {
      wchar_t system[MAX_PATH] = {};
      GetSystemDirectoryW(system, MAX_PATH);
      program = fs::path(system) / "cmd.exe";
      break;
    }
  }
  // cmd takes the rest of its line after /c as the command, whole.
  const std::wstring command = program.empty() ? line(args) : L"cmd.exe /c \"" + line(args) + L"\"";
  test_support::JobRun& companion = start(command, flags, startup, program);
  if (input != nullptr) CloseHandle(input);
  ASSERT_TRUE(companion.started());
  // Where the console is its own and the game holds the companion long enough, a
  // watcher keeps the console after the companion's end, to read it then.
  const bool watched = !row.waits && row.game != Game::Missing && row.console != Console::ACommandPrompts;
  test_support::ProgramRun watcher;
  std::thread watching;
  if (row.game != Game::Missing) {
    ASSERT_TRUE(stand_in_says(ready_)) << "the game was not started";
    if (watched) {
      const std::vector<std::string> watch{"watch", std::to_string(companion.id()), fs::path(tag_).string()};
      watching = std::thread([&] { watcher = test_support::run_program(probe_, {watch, dir_, {}, {}}); });
      EXPECT_TRUE(stand_in_says(watching_));
    }
    SetEvent(go_);
  }
  if (!row.waits) {
    const bool ended = companion.wait(kPatienceMs);
    SetEvent(look_);
    if (watching.joinable()) watching.join();
    ASSERT_TRUE(ended) << "it waited";
    EXPECT_EQ(companion.status(), static_cast<DWORD>(expected));
    if (watched) {
      EXPECT_EQ(watcher.out, "\n") << "its console showed:\n" << watcher.out;
    }
    return;
  }
  const std::string screen = screen_once_it_shows(kPressAKey);
  ASSERT_FALSE(companion.wait(0)) << "it closed at once; the screen showed:\n" << screen;
  EXPECT_NE(screen.find(kPressAKey), std::string::npos) << screen;
  if (row.game == Game::Missing) {
    EXPECT_TRUE(screen.starts_with("tarnwick-console: the game is not there: it was looked for at ")) << screen;
  } else {
    EXPECT_EQ(screen, kPressAKey + "\n");
  }
  EXPECT_EQ(at_its_console("key").status, 0);
  ASSERT_TRUE(companion.wait(kPatienceMs)) << "a key did not close it";
  EXPECT_EQ(companion.status(), static_cast<DWORD>(expected));
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleCompanionKeyWait, OnAConsole,
    ::testing::Values(
        // A double click in Explorer.
        KeyWait{"its_own_console_and_the_game_missing", Console::ItsOwn, Game::Missing, true},
        KeyWait{"its_own_console_and_the_game_stopping", Console::ItsOwn, Game::StopsWithStatus1, true},
        KeyWait{"its_own_console_and_the_game_ending_well", Console::ItsOwn, Game::EndsWell, false},
        // Nobody sees the console, or can answer it.
        KeyWait{"its_own_hidden_console", Console::ItsOwnHidden, Game::Missing, false},
        KeyWait{"its_own_console_without_a_window", Console::ItsOwnWithoutAWindow, Game::Missing, false},
        KeyWait{"its_own_console_and_input_from_a_file", Console::ItsOwnWithInputFromAFile, Game::StopsWithStatus1,
                false},
        // The console stays open after it: the prompt comes back.
        KeyWait{"a_command_prompts_console", Console::ACommandPrompts, Game::Missing, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The game (or its stand-in) running in the job, 0 when none does: the console's host,
// which the companion's console brought into the job, may outlive the companion a moment.
DWORD game_in(const test_support::JobRun& run) {
  for (DWORD id : run.running()) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    wchar_t name[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = process != nullptr && QueryFullProcessImageNameW(process, 0, name, &size) != 0;
    if (process != nullptr) CloseHandle(process);
    if (named && fs::path(name).filename() == "tarnwick.exe") return id;
  }
  return 0;
}

// How the break reaches the companion's console.
enum class Break {
  // Pressed at the console: a program attached to it raises it.
  CtrlC,
  // wine's console raises no Ctrl+Break (GenerateConsoleCtrlEvent refuses it): the
  // event comes the way Windows delivers every console event, as a new thread of the
  // program at the system's console control routine.
  CtrlBreakThread,
};

struct BreakRow {
  const char* name;
  Break how;
  const wchar_t* mode;  // the stand-in's
  int game_status;      // once it closed its window
  DWORD status;         // the companion's
};

void PrintTo(const BreakRow& row, std::ostream* out) { *out << row.name; }

class AtItsConsole : public AtAConsole, public ::testing::WithParamInterface<BreakRow> {};

TEST_P(AtItsConsole, AsksTheGameToCloseAndWaitsForIt) {
  const BreakRow& row = GetParam();
  place_the_stand_in();
  test_support::JobRun& companion = start(line(stand_in(row.mode, row.game_status)), CREATE_NEW_CONSOLE);
  ASSERT_TRUE(companion.started());
  ASSERT_TRUE(stand_in_says(ready_)) << "the game was not started";
  if (row.how == Break::CtrlC) {
    const test_support::ProgramRun ctrl_c = at_its_console("ctrl-c");
    ASSERT_EQ(ctrl_c.status, 0) << "no Ctrl+C at the console: " << ctrl_c.err;
  } else {
    const auto routine = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine");
    ASSERT_NE(routine, nullptr);
    LPTHREAD_START_ROUTINE start_routine = nullptr;
    std::memcpy(&start_routine, &routine, sizeof routine);
    const HANDLE thread =
        CreateRemoteThread(companion.process(), nullptr, 0, start_routine,
                           reinterpret_cast<void*>(static_cast<ULONG_PTR>(CTRL_BREAK_EVENT)), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
  }
  if (std::wstring_view(row.mode) == L"window-later") {
    // The window comes well after the companion first asked.
    Sleep(500);
    SetEvent(window_);
  }
  ASSERT_TRUE(stand_in_says(asked_)) << "the game was not asked to close";
  // The game takes its time to close; the companion waits for it.
  EXPECT_FALSE(companion.wait(1000)) << "it ended before the game, with status " << std::hex << companion.status();
  SetEvent(go_);
  ASSERT_TRUE(companion.wait(kPatienceMs));
  EXPECT_EQ(companion.status(), row.status) << std::hex << companion.status();
  EXPECT_EQ(game_in(companion), 0u) << "the game runs on";
  // As the player closes windows: not the hidden ones of the game's libraries.
  EXPECT_EQ(WaitForSingleObject(hidden_, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a hidden window was asked to close";
}

INSTANTIATE_TEST_SUITE_P(ConsoleCompanionBreak, AtItsConsole,
                         ::testing::Values(BreakRow{"ctrl_c_at_its_console", Break::CtrlC, L"window", 0, kEndedByCtrlC},
                                           BreakRow{"ctrl_break", Break::CtrlBreakThread, L"window", 0, kEndedByCtrlC},
                                           BreakRow{"ctrl_c_while_the_game_opens_its_window", Break::CtrlC,
                                                    L"window-later", 0, kEndedByCtrlC},
                                           // A failure of the game's own stands.
                                           BreakRow{"ctrl_c_and_the_game_then_failing", Break::CtrlC, L"window", 3, 3}),
                         [](const auto& row) { return std::string(row.param.name); });

BOOL CALLBACK note_visible_window(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<std::pair<DWORD, bool>*>(search_address);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->first && IsWindowVisible(window) != 0) search->second = true;
  return TRUE;
}

struct Backend {
  const char* name;
  const char* option;
};

void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

class WithTheGame : public AtAConsole, public ::testing::WithParamInterface<Backend> {};

// The real game on either back end, in the console the companion was given, ended by
// Ctrl+C there.
TEST_P(WithTheGame, CtrlCEndsItAsItEndsAConsoleProgram) {
  const std::wstring program = companion_.wstring();
  std::wstring command = L"\"" + program + L"\"";
  test_support::append_quoted(command, fs::path(GetParam().option).wstring());
  test_support::JobRun& companion = start(command, CREATE_NEW_CONSOLE, {}, companion_);
  ASSERT_TRUE(companion.started());
  DWORD game = 0;
  for (DWORD waited = 0; waited < 2 * kPatienceMs && !companion.wait(0); waited += 100) {
    std::pair<DWORD, bool> search{game_in(companion), false};
    if (search.first != 0) EnumWindows(note_visible_window, reinterpret_cast<LPARAM>(&search));
    if (search.second) {
      game = search.first;
      break;
    }
    Sleep(100);
  }
  ASSERT_NE(game, 0u) << "no game window; the companion's status " << std::hex << companion.status();
  const HANDLE game_process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, game);
  ASSERT_NE(game_process, nullptr);
  const test_support::ProgramRun ctrl_c = at_its_console("ctrl-c");
  ASSERT_EQ(ctrl_c.status, 0) << "no Ctrl+C at the console: " << ctrl_c.err;
  ASSERT_TRUE(companion.wait(2 * kPatienceMs));
  EXPECT_EQ(companion.status(), kEndedByCtrlC) << std::hex << companion.status();
  // It ended after the game.
  EXPECT_EQ(WaitForSingleObject(game_process, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(game_process);
}

INSTANTIATE_TEST_SUITE_P(ConsoleCompanionWithTheGame, WithTheGame,
                         ::testing::Values(Backend{"sdl", "--sdl"}, Backend{"opengl", "--opengl"}),
                         [](const auto& backend) { return std::string(backend.param.name); });

}  // namespace
}  // namespace tarnwick
#endif

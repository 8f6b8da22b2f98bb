// The command line against the built program: exit status, standard streams, the
// log file and the replay-log file. Every case ends before a window would open, so
// none needs a display; a build without the program skips them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "support/platform_support.h"
#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

fs::path program_path() { return test_support::built_program("tarnwick"); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using RunResult = test_support::ProgramRun;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(program_path())) GTEST_SKIP() << "no program in this build";
    dir_ = fs::temp_directory_path() / ("tarnwick-run-" + std::to_string(test_support::process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  RunResult run(const std::vector<std::string>& args) {
    // No display: a case that wrongly went on to open a window fails instead of hanging.
    return test_support::run_program(
        program_path(), {args, dir_, {"DISPLAY", "WAYLAND_DISPLAY"}, {"SDL_VIDEODRIVER=offscreen-none"}});
  }

  // With no environment at all, as from a terminal over ssh or on a console.
  RunResult run_in_empty_environment(const std::vector<std::string>& args) {
    test_support::ProgramStart start{args, dir_, {}, {}};
    start.empty_environment = true;
    return test_support::run_program(program_path(), start);
  }

  fs::path dir_;
};

constexpr const char* kRemoteRecord = "[ERROR] The \"remote\" feature was not compiled in.\n";

TEST_F(ProgramTest, ParserErrorsEndWithStatusOneAfterTheLoggersStarted) {
  const std::vector<std::vector<std::string>> cases = {
      {"--opengl", "--sdl"}, {"--sdl", "--remote"},   {"--remote", "--remote"}, {"--replay-file"},
      {"--bogus"},           {"a.replay", "b.replay"}, {"--invincible=1"},
      // An option of the program's own after --replay-file is its missing value, never
      // a file name: no file "--remote" is made and no window opens.
      {"--replay-file", "--remote"}, {"--replay-file", "--opengl"}, {"--replay-file", "--exit-after"},
      {"--replay-file", "--help"},
  };
  for (const auto& args : cases) {
    const std::string shown = ::testing::PrintToString(args);
    RunResult r = run(args);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_NE(r.err, "") << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_TRUE(r.boxes.empty()) << shown << ": a box beside a standard error that is read";
    EXPECT_TRUE(fs::exists(dir_ / "tarnwick.log")) << shown;
    fs::remove(dir_ / "tarnwick.log");
    // Nothing else: no replay log under an option's name.
    const std::vector<fs::directory_entry> left{fs::directory_iterator(dir_), fs::directory_iterator()};
    for (const fs::directory_entry& file : left) {
      ADD_FAILURE() << shown << " left " << file.path();
      fs::remove_all(file.path());
    }
  }
}

TEST_F(ProgramTest, HelpAndVersionPrintAndSucceed) {
  RunResult help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Roguelike game about addiction"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--replay-file"), std::string::npos);
  EXPECT_EQ(help.err, "");
  RunResult version = run({"-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tarnwick " TARNWICK_VERSION "\n");
  // Standard output is read: no box beside it.
  EXPECT_TRUE(help.boxes.empty()) << help.boxes.front();
  EXPECT_TRUE(version.boxes.empty()) << version.boxes.front();
}

#ifdef _WIN32
// Started as from Explorer or a shortcut, where standard output and error reach nobody,
// what the program says instead of playing shows in a box; the usage error's box says
// where the options are listed, not to run with --help, which such a player cannot.
// The boxes need a desktop, which the real-window tests give (tests/e2e/console.sh).
TEST_F(ProgramTest, StartedAsFromExplorerItsAnswersAndItsUsageErrorShowInABox) {
  if (!test_support::desktop_available()) GTEST_SKIP() << "no desktop to show a message box on";
  const std::string help = run({"--help"}).out;
  ASSERT_TRUE(help.ends_with("Written by the Tarnwick developers.\n")) << help;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string box;
  };
  const Case cases[] = {
      {{"--help"}, 0, help.substr(0, help.size() - 1)},
      {{"--version"}, 0, "Tarnwick " TARNWICK_VERSION},
      {{"--bogus"}, 1,
       "The following argument was not expected: --bogus\n\nThe options are listed in README.txt beside the game, "
       "and by tarnwick-console --help in a console opened in the game's folder."},
  };
  for (const Case& c : cases) {
    test_support::ProgramStart start{c.args, dir_, {}, {}};
    start.no_standard_streams = true;
    const RunResult r = test_support::run_program(program_path(), start);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    ASSERT_EQ(r.boxes.size(), 1u) << c.args[0];
    EXPECT_EQ(r.boxes[0], c.box) << c.args[0];
  }
}
#endif

TEST_F(ProgramTest, ReplayChecksStopBeforeAnyGameWithTheirMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"--replay-full-speed", "--remote"},
       "The `full-replay-speed` option can only be used if the replay log is passed.\n"},
      {{"old.replay", "--replay-file", "r.log", "--remote"},
       "The `replay-file` option can only be used during regular game, not replay.\n"},
      // Half of a UTF-16 pair: what a Windows command line may hold that is no text.
      {{"--replay-file", "caf\xED\xA0\x80.log", "--remote"}, "unexpected invalid UTF-8 code point\n"},
      {{"caf\xED\xB0\x80.replay", "--remote"}, "unexpected invalid UTF-8 code point\n"},
  };
#ifndef _WIN32
  // Bytes that are no UTF-8 at all, which only a POSIX command line can hold.
  cases.push_back({{"--replay-file", "caf\xC3.log", "--remote"}, "unexpected invalid UTF-8 code point\n"});
  cases.push_back({{"caf\xC3.replay", "--remote"}, "unexpected invalid UTF-8 code point\n"});
#endif
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_NE(r.status, 0) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(fs::exists(dir_ / "r.log")) << c.message;
    // An orderly stop writes nothing to the log.
    EXPECT_EQ(slurp(dir_ / "tarnwick.log"), "") << c.message;
  }
}

TEST_F(ProgramTest, RemoteMakesTheGameThenEndsWithoutAWindow) {
  RunResult r = run({"--replay-file", "r.log", "--remote"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(kRemoteRecord), std::string::npos) << r.err;
  EXPECT_NE(slurp(dir_ / "tarnwick.log").find(kRemoteRecord), std::string::npos);
  // The game was made first, so its replay log holds the seed line.
  const std::string replay = slurp(dir_ / "r.log");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(replay.back(), '\n');
  EXPECT_EQ(replay.find_first_not_of("0123456789"), replay.size() - 1) << replay;
}

TEST_F(ProgramTest, AReplayLogNamedInAnyLettersGetsThatName) {
  const std::string name = "r\xC3\xA9plique \xE6\x97\xA5\xF0\x9F\x98\x80.log";
  RunResult r = run({"--replay-file", name, "--remote"});
  EXPECT_EQ(r.status, 0) << r.err;
  const fs::path file = dir_ / platform::path_from_utf8(name);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_NE(slurp(file), "");
  // The log names it in UTF-8 too.
  EXPECT_NE(slurp(dir_ / "tarnwick.log").find("Recording the gameplay to '" + name + "'"), std::string::npos);
}

TEST_F(ProgramTest, AReplayIsAcceptedAndNeverOpened) {
  RunResult r = run({"missing.replay", "--replay-full-speed", "--exit-after", "--remote"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(kRemoteRecord), std::string::npos) << r.err;
}

TEST_F(ProgramTest, EachRunStartsANewLog) {
  std::ofstream(dir_ / "tarnwick.log") << "the last run's records\n";
  run({"--remote"});
  const std::string log = slurp(dir_ / "tarnwick.log");
  EXPECT_EQ(log.find("the last run"), std::string::npos);
  EXPECT_NE(log.find(kRemoteRecord), std::string::npos);
}

TEST_F(ProgramTest, WithoutALogFileTheConsoleStillGetsTheRecords) {
  fs::create_directory(dir_ / "tarnwick.log");  // a folder where the file would go
  RunResult r = run({"--remote"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(kRemoteRecord), std::string::npos) << r.err;
}

// A stop after the command line says why once, last, on standard error and records it
// as the log's last record: a player asked for the log has the reason to send.
void expect_stop_told_and_logged(const RunResult& r, const fs::path& log, std::string_view message_start,
                                 const std::string& shown) {
  const std::string record = test_support::last_record(log);
  ASSERT_TRUE(record.starts_with("[ERROR] ")) << shown << ": " << record;
  const std::string message = record.substr(std::string_view("[ERROR] ").size());
  EXPECT_TRUE(message.starts_with(message_start)) << shown << ": " << message;
  EXPECT_TRUE(r.err.ends_with(message + "\n")) << shown << ": " << r.err;
  EXPECT_EQ(r.err.find(message), r.err.size() - message.size() - 1) << shown << ", said twice: " << r.err;
}

TEST_F(ProgramTest, AReplayLogThatCannotBeCreatedStopsTheStart) {
  RunResult r = run({"--replay-file", "no/such/folder/r.log", "--remote"});
  EXPECT_NE(r.status, 0);
  // The reason spans two lines.
  EXPECT_NE(r.err.find("Failed to create the replay file at 'no/such/folder/r.log'.\nReason: '"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("remote"), std::string::npos) << r.err;
  expect_stop_told_and_logged(r, dir_ / "tarnwick.log", "Failed to create the replay file at", "replay log");
}

TEST_F(ProgramTest, WithoutADisplayEachBackEndStopsItsStartWithItsOwnMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message_start;
  };
  const Case cases[] = {
      {{"--sdl"}, "SDL video subsystem creation failed.: "},
      {{"--opengl"}, "tarnwick ERROR: Could not create the display.: ToolkitError { code: "},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    expect_stop_told_and_logged(r, dir_ / "tarnwick.log", c.message_start, c.args[0]);
  }
}

#ifndef _WIN32
// A Windows desktop needs no variable to be found.
TEST_F(ProgramTest, WithAnEmptyEnvironmentEachBackEndStopsForWantOfADisplay) {
  // As from a terminal over ssh or on a console: no DISPLAY, no WAYLAND_DISPLAY and no
  // driver asked for. SDL would fall back to a driver that shows nothing.
  struct Case {
    std::vector<std::string> args;
    std::string message_start;
  };
  const Case cases[] = {
      {{}, "SDL video subsystem creation failed.: No display to show the game on: neither DISPLAY nor "
           "WAYLAND_DISPLAY is set"},
      {{"--sdl"}, "SDL video subsystem creation failed.: No display"},
      {{"--opengl"}, "tarnwick ERROR: Could not create the display.: ToolkitError { code: "},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    RunResult r = run_in_empty_environment(c.args);
    EXPECT_EQ(r.status, 1) << shown;
    expect_stop_told_and_logged(r, dir_ / "tarnwick.log", c.message_start, shown);
    // It stopped before the game's first frame.
    EXPECT_EQ(slurp(dir_ / "tarnwick.log").find("tarnwick::game"), std::string::npos) << shown;
  }
}
#endif

}  // namespace
}  // namespace tarnwick

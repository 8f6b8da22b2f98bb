// The command line against the built program: exit status, standard streams, the
// log file and the replay-log file. Every case ends before a window would open, so
// none needs a display; a build without the program skips them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

fs::path program_path() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path() / "tarnwick";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The console's records come first; a stop's message is the last line.
std::string last_line(const std::string& text) {
  const size_t line = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
  return text.substr(line == std::string::npos ? 0 : line + 1);
}

struct RunResult {
  int status = -1;
  std::string out, err;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(program_path())) GTEST_SKIP() << "no program in this build";
    dir_ = fs::temp_directory_path() / ("tarnwick-run-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  RunResult run(const std::vector<std::string>& args) {
    // No display: a case that wrongly went on to open a window fails instead of hanging.
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string_view(*e).starts_with("DISPLAY=") || std::string_view(*e).starts_with("WAYLAND_DISPLAY="))
        continue;
      env_text.emplace_back(*e);
    }
    env_text.emplace_back("SDL_VIDEODRIVER=offscreen-none");
    return run_in(args, std::move(env_text));
  }

  RunResult run_in(const std::vector<std::string>& args, std::vector<std::string> env_text) {
    const std::string exe = program_path().string();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
      // Every case ends at once; one still running after a minute went on into a game
      // that nobody sees, and is stopped so that it fails instead of hanging the run.
      int status = 0;
      for (int waited_ms = 0; waitpid(pid, &status, WNOHANG) == 0; waited_ms += 10) {
        if (waited_ms == 60'000) kill(pid, SIGKILL);
        ::usleep(10'000);
      }
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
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
  EXPECT_NE(version.out, "");
}

TEST_F(ProgramTest, ReplayChecksStopBeforeAnyGameWithTheirMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--replay-full-speed", "--remote"},
       "The `full-replay-speed` option can only be used if the replay log is passed.\n"},
      {{"old.replay", "--replay-file", "r.log", "--remote"},
       "The `replay-file` option can only be used during regular game, not replay.\n"},
      {{"--replay-file", "caf\xC3.log", "--remote"}, "unexpected invalid UTF-8 code point\n"},
      {{"caf\xC3.replay", "--remote"}, "unexpected invalid UTF-8 code point\n"},
  };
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

TEST_F(ProgramTest, AReplayLogThatCannotBeCreatedStopsTheStart) {
  RunResult r = run({"--replay-file", "no/such/folder/r.log", "--remote"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Failed to create the replay file at"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("remote"), std::string::npos) << r.err;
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
    EXPECT_TRUE(last_line(r.err).starts_with(c.message_start)) << r.err;
  }
}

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
    RunResult r = run_in(c.args, {});
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_TRUE(last_line(r.err).starts_with(c.message_start)) << shown << ": " << r.err;
    // It stopped before the game's first frame.
    EXPECT_EQ(slurp(dir_ / "tarnwick.log").find("tarnwick::game"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace tarnwick

// tarnwick-console.exe, the console companion of the Windows program: what the game
// prints comes back through it, its exit status is the game's, and the arguments reach
// the game as they were given.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform.h"
#include "support/platform_support.h"
#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace tarnwick
#endif

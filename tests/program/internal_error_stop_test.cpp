// A broken invariant stops the program in front of its player: its text on standard
// error, once, and as the last record of the log, which may be all that a player asked
// for the log has to send. On Windows, started as from Explorer, where standard error
// reaches nobody, the stop shows a message box with its text and the log's place, and
// the C runtime's box of an abort does not follow it. A probe program starts as the
// game does and stops at once.
//
// The box needs a desktop: under wine an X display, which the real-window tests give
// (tests/e2e/graphics_driver.sh); without one the box test skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform.h"
#include "support/platform_support.h"
#include "support/run_program.h"
#include "temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMessage = "internal error: entered unreachable code";
#ifdef _WIN32
constexpr int kAbortStatus = 3;
#else
constexpr int kAbortStatus = 128 + 6;  // SIGABRT
#endif

class InternalErrorProbe : public test_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (!fs::exists(probe_)) GTEST_SKIP() << "no probe in this build";
  }

  fs::path probe_ = test_support::built_program("tarnwick_internal_error_probe");
};

TEST_F(InternalErrorProbe, SaysItOnceOnStandardErrorAndLastInTheLog) {
  const test_support::ProgramRun watched = test_support::run_program(probe_, {{}, dir_, {}, {}});
  EXPECT_EQ(watched.status, kAbortStatus);
  EXPECT_EQ(watched.err, std::string(kMessage) + "\n");
  EXPECT_EQ(test_support::last_record(dir_ / "tarnwick.log"), "[ERROR] " + std::string(kMessage));
  EXPECT_TRUE(watched.boxes.empty()) << watched.boxes.front();
#ifdef _WIN32
  // The runtime's abort writes its message to standard error, where the program's own
  // stop has already said why, instead of showing a box of its own (_OUT_TO_STDERR).
  EXPECT_EQ(watched.out, "C runtime error mode: 1\n");
#endif
}

#ifdef _WIN32
// Started as from Explorer.
using InternalErrorStop = InternalErrorProbe;

TEST_F(InternalErrorStop, IsSeenWithWhereTheLogIs) {
  if (!test_support::desktop_available()) GTEST_SKIP() << "no desktop to show a message box on";
  test_support::ProgramStart from_explorer{{}, dir_, {}, {}};
  from_explorer.no_standard_streams = true;
  const test_support::ProgramRun unwatched = test_support::run_program(probe_, from_explorer);
  EXPECT_EQ(unwatched.status, kAbortStatus);
  // One box: the program's own, and no second one of the C runtime's after it.
  ASSERT_EQ(unwatched.boxes.size(), 1u);
  const std::string lead = std::string(kMessage) + "\n\nThe log of this run is ";
  const std::string& box = unwatched.boxes[0];
  ASSERT_TRUE(box.starts_with(lead)) << box;
  const fs::path log = platform::path_from_utf8(box.substr(lead.size()));
  EXPECT_EQ(log.filename(), "tarnwick.log") << box;
  EXPECT_TRUE(fs::equivalent(log, dir_ / "tarnwick.log")) << box;
  EXPECT_EQ(test_support::last_record(dir_ / "tarnwick.log"), "[ERROR] " + std::string(kMessage));
}
#endif

}  // namespace
}  // namespace tarnwick

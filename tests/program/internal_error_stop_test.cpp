// A broken invariant stops a Windows program in front of its player, too: started as
// from Explorer, where standard error reaches nobody, the stop shows a message box with
// its text and the log's place; started with standard error read, no box. A probe
// program starts as the game does and stops at once.
//
// The box needs a desktop: under wine an X display, which the real-window tests give
// (tests/e2e/graphics_driver.sh); without one the test skips.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform.h"
#include "support/platform_support.h"
#include "support/run_program.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMessage = "internal error: entered unreachable code";
constexpr int kAbortStatus = 3;

TEST(InternalErrorStop, IsSeenWithWhereTheLogIs) {
  const fs::path probe = test_support::built_program("tarnwick_internal_error_probe");
  if (!fs::exists(probe)) GTEST_SKIP() << "no probe in this build";
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) GTEST_SKIP() << "no desktop to show a message box on";
  DestroyWindow(window);
  const fs::path dir = fs::temp_directory_path() / ("tarnwick-stop-" + std::to_string(test_support::process_id()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  test_support::ProgramStart read{{}, dir, {}, {}};
  const test_support::ProgramRun watched = test_support::run_program(probe, read);
  EXPECT_EQ(watched.status, kAbortStatus);
  EXPECT_TRUE(watched.err.ends_with(std::string(kMessage) + "\n")) << watched.err;
  EXPECT_TRUE(watched.boxes.empty()) << watched.boxes.front();

  test_support::ProgramStart from_explorer = read;
  from_explorer.no_standard_streams = true;
  const test_support::ProgramRun unwatched = test_support::run_program(probe, from_explorer);
  EXPECT_EQ(unwatched.status, kAbortStatus);
  // One box: the program's own, and no second one of the C runtime's after it.
  ASSERT_EQ(unwatched.boxes.size(), 1u);
  const std::string lead = std::string(kMessage) + "\n\nThe log of this run is ";
  const std::string& box = unwatched.boxes[0];
  ASSERT_TRUE(box.starts_with(lead)) << box;
  const fs::path log = platform::path_from_utf8(box.substr(lead.size()));
  EXPECT_EQ(log.filename(), "tarnwick.log") << box;
  EXPECT_TRUE(fs::equivalent(log, dir / "tarnwick.log")) << box;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnwick
#endif

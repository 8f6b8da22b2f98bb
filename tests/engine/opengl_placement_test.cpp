/*
 * Checks how Placement decides which monitor the window is on, when a move counts, and what it
 * asks of the window. Moves, full-screen changes and frame boundaries go in by direct calls; a
 * fake toolkit notes the requests that come out and a log capture the records. The order matters:
 * start_frame, then the frame's changes and moves, then end_frame, because leaving full screen
 * affects moves until the next frame starts. Records are compared word for word, so a change of
 * log wording breaks these tests.
 */
#include "engine/opengl/placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace tarnwick::engine::opengl {
namespace {

using ::testing::ElementsAre;

MonitorInfo monitor(std::optional<std::string> name, Point pos, uint32_t w, uint32_t h, size_t index = 0) {
  return MonitorInfo{std::move(name), pos, {w, h}, index};
}

const MonitorInfo kA = monitor("A", {0, 0}, 1920, 1080, 0);
const MonitorInfo kB = monitor("B", {1920, 0}, 1280, 1024, 1);

// A monitor holds its left and top edges but not its right and bottom ones, so two side by side
// don't share a point. The fallback is the first in the list, whatever its index: with B listed
// first, (-1, -1) gives B.
TEST(ChooseCurrentMonitorTest, FirstMonitorHoldingThePoint) {
  struct Case {
    std::vector<MonitorInfo> monitors;
    Point p;
    std::optional<MonitorInfo> expected;
  };
  // 2,147,483,000 + 4000 passes the 32-bit maximum of 2,147,483,647. The sum needs a wider type,
  // or the right edge could come out negative and the monitor would hold nothing.
  const MonitorInfo distant = monitor("far", {2'147'483'000, 0}, 4000, 100, 1);
  const Case cases[] = {
      {{kA}, {-8, 100}, kA},  // held by none: the first
      {{kA, kB}, {2000, 50}, kB},
      {{kA, kB}, {1920, 0}, kB},  // the right edge is not A's
      {{kA, kB}, {1919, 0}, kA},
      {{kA, kB}, {1920, 1023}, kB},
      {{kA, kB}, {1920, 1024}, kA},  // under B's bottom edge: none holds it
      {{kB, kA}, {-1, -1}, kB},
      {{kA, distant}, {2'147'483'600, 50}, distant},  // its right edge lies past the 32-bit range
      {{}, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_current_monitor(c.monitors, c.p), c.expected) << c.p.x << "," << c.p.y;
  }
}

// Records what the rules asked of the window.
struct FakeToolkit final : WindowToolkit {
  // Left empty, it stands for a toolkit that can't tell where the window is.
  std::optional<Point> position;
  std::vector<std::string> calls;

  std::optional<Point> outer_position() override { return position; }
  void enter_fullscreen(const MonitorInfo& m) override { calls.push_back("fullscreen on " + m.name.value_or("?")); }
  void leave_fullscreen() override { calls.push_back("leave fullscreen"); }
  void set_inner_size(Point size) override { calls.push_back(fmt::format("size {}x{}", size.x, size.y)); }
};

constexpr std::string_view kDebug = "debug tarnwick::engine::opengl: ";
constexpr std::string_view kInfo = "info tarnwick::engine::opengl: ";

std::string debug(std::string_view text) { return std::string(kDebug) + std::string(text); }
std::string info(std::string_view text) { return std::string(kInfo) + std::string(text); }

class PlacementTest : public ::testing::Test {
 protected:
  test_support::LogCapture log_;
  FakeToolkit toolkit_;

  // start is a record count taken earlier and must not exceed the present one; it hides what the
  // constructor and earlier steps logged.
  std::vector<std::string> records_since(size_t start) const {
    auto all = log_.records();
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
  }
};

TEST_F(PlacementTest, StartUpRecordsTheWindowAndEveryMonitor) {
  toolkit_.position = Point{2000, 50};
  // (2000, 50) lies on the second monitor, which has no name: Some(None) is a monitor found
  // without a name, where None alone would mean no monitor. Quotes and backslashes in a name are
  // escaped in the record.
  Placement p({monitor(R"(Dell "U2" \1)", {0, 0}, 1920, 1080, 0), monitor(std::nullopt, {1920, 0}, 1280, 1024, 1)},
              toolkit_);
  EXPECT_EQ(p.window_pos(), (Point{2000, 50}));
  EXPECT_EQ(p.saved_window_pos(), (Point{2000, 50}));
  EXPECT_THAT(log_.records(),
              ElementsAre(debug("Window pos: Point{x: 2000, y: 50}"), debug("All monitors:"),
                          debug(R"(* Some("Dell \"U2\" \\1"), pos: (0, 0), size: (1920, 1080))"),
                          debug("* None, pos: (1920, 0), size: (1280, 1024)"),
                          debug("Current monitor: Some(None), pos: Some((1920, 0)), size: Some((1280, 1024))")));
}

TEST_F(PlacementTest, NoPositionAndNoMonitors) {
  Placement p({}, toolkit_);
  EXPECT_EQ(p.window_pos(), Point::zero());
  EXPECT_FALSE(p.current_monitor().has_value());
  EXPECT_THAT(log_.records(), ElementsAre(debug("Window pos: Point{x: 0, y: 0}"), debug("All monitors:"),
                                          debug("Current monitor: None, pos: None, size: None")));

  // Full screen then only says so; leaving it still asks the window to leave.
  const size_t start = log_.records().size();
  p.start_frame();
  // With no monitor to fill, the toolkit gets no call, so the list of calls below holds the
  // leaving alone.
  p.apply_fullscreen_change(true);
  p.end_frame();
  p.start_frame();
  p.apply_fullscreen_change(false);
  EXPECT_TRUE(p.left_fullscreen_this_frame());
  EXPECT_THAT(toolkit_.calls, ElementsAre("leave fullscreen"));
  EXPECT_THAT(records_since(start),
              ElementsAre(info("Switching to fullscreen."), debug("`current_monitor` is not set!??"),
                          info("Switched from fullscreen."), debug("New window position: None")));
}

TEST_F(PlacementTest, FullScreenFollowsTheMonitorTheWindowWasMovedTo) {
  toolkit_.position = Point{100, 100};
  Placement p({kA, kB}, toolkit_);
  EXPECT_EQ(p.current_monitor(), kA);

  const size_t start = log_.records().size();
  // The last two arguments say whether the window is in full screen and which frame it is; the
  // number appears in the record.
  p.window_moved({2000, 50}, false, 7);
  EXPECT_EQ(p.current_monitor(), kB);
  EXPECT_EQ(p.window_pos(), (Point{2000, 50}));

  p.start_frame();
  p.apply_fullscreen_change(true);
  EXPECT_THAT(toolkit_.calls, ElementsAre("fullscreen on B"));
  EXPECT_EQ(p.saved_window_pos(), (Point{2000, 50}));
  // In full screen the window manager's moves are not the player's.
  p.window_moved({1920, 0}, true, 8);
  p.end_frame();
  EXPECT_EQ(p.window_pos(), (Point{2000, 50}));

  // The toolkit now reports the monitor's corner. That is logged as the new position but not
  // adopted: window_pos stays where the player left the window.
  toolkit_.position = Point{1920, 0};
  p.start_frame();
  p.apply_fullscreen_change(false);
  p.window_moved({0, 0}, false, 9);  // in the frame that left full screen: ignored too
  EXPECT_EQ(p.window_pos(), (Point{2000, 50}));
  p.end_frame();
  EXPECT_EQ(p.window_pos(), (Point{2000, 50}));
  EXPECT_EQ(p.current_monitor(), kB);

  // From the next frame on, moves count again.
  p.start_frame();
  // The mark set by leaving is taken back at the start of the next frame; if it stayed, later
  // moves would be ignored as well.
  EXPECT_FALSE(p.left_fullscreen_this_frame());
  p.window_moved({10, 20}, false, 10);
  EXPECT_EQ(p.current_monitor(), kA);

  // Frames 8 and 9 are missing: an ignored move is not logged either.
  EXPECT_THAT(records_since(start),
              ElementsAre(debug("[FRAME 7] Window moved to: 2000, 50"),
                          debug("Current monitor: Some(Some(\"B\")), pos: Some((1920, 0)), size: Some((1280, 1024))"),
                          info("Switching to fullscreen."),
                          debug("Monitor: Some(\"B\"), pos: (1920, 0), dimensions: (1280, 1024)"),
                          info("Switched from fullscreen."), debug("New window position: Some((1920, 0))"),
                          debug("[FRAME 10] Window moved to: 10, 20"),
                          debug("Current monitor: Some(Some(\"A\")), pos: Some((0, 0)), size: Some((1920, 1080))")));
  EXPECT_THAT(toolkit_.calls, ElementsAre("fullscreen on B", "leave fullscreen"));
}

// A window already at 987 x 630 is left alone. Otherwise it is resized if the monitor is at least
// that large both ways, equality included; a monitor of 986 x 1000 is one pixel too narrow, so
// there is a record but no request. Without a monitor nothing is asked either.
TEST_F(PlacementTest, FirstFrameWindowSizeCheck) {
  struct Case {
    std::vector<MonitorInfo> monitors;
    Point window_size;
    std::vector<std::string> records;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {{monitor("m", {0, 0}, 1024, 768)}, {987, 630}, {debug("Current monitor: Some((1024, 768))")}, {}},
      {{monitor("m", {0, 0}, 1024, 768)},
       {900, 600},
       {debug("Current monitor: Some((1024, 768))"), debug("Resetting the window to its expected size: 987 x 630.")},
       {"size 987x630"}},
      {{monitor("m", {0, 0}, 987, 630)},
       {1000, 700},
       {debug("Current monitor: Some((987, 630))"), debug("Resetting the window to its expected size: 987 x 630.")},
       {"size 987x630"}},
      {{monitor("m", {0, 0}, 1024, 600)},
       {900, 600},
       {debug("Current monitor: Some((1024, 600))"), debug("TODO: try to resize but maintain aspect ratio.")},
       {}},
      {{monitor("m", {0, 0}, 986, 1000)},
       {900, 600},
       {debug("Current monitor: Some((986, 1000))"), debug("TODO: try to resize but maintain aspect ratio.")},
       {}},
      {{}, {900, 600}, {debug("Current monitor: None")}, {}},
  };
  for (const Case& c : cases) {
    // A new toolkit for each case keeps the calls apart. It is made before the Placement, which
    // goes on using it and so must not outlive it.
    FakeToolkit toolkit;
    Placement p(c.monitors, toolkit);
    // The cases share one log and the constructor writes to it, so counting starts after both.
    const size_t start = log_.records().size();
    p.check_first_frame_window_size(c.window_size);
    EXPECT_EQ(records_since(start), c.records) << c.window_size.x << "x" << c.window_size.y;
    EXPECT_EQ(toolkit.calls, c.calls) << c.window_size.x << "x" << c.window_size.y;
  }
}

}  // namespace
}  // namespace tarnwick::engine::opengl

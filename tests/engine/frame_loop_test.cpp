/*
 * Runs FrameLoop through whole frames with a fake update in the game's place, then checks the
 * warnings build_frame logs when a frame grows large. Tests queue keys and mouse state on the loop
 * and call run, which hands them to fake_update; that records its arguments in the global seen, to
 * be compared along with the loop's draw calls, vertices and scale. The loop tests share that
 * global, so their fixture empties it before each one. The warning tests need no loop: they fill a
 * Display, build a frame and read the log text from a string stream.
 */
#include "engine/frame_loop.h"

#include <gtest/gtest.h>

#include <sstream>

#include <spdlog/sinks/ostream_sink.h>

#include "log_sinks.h"
#include "new_game.h"

namespace tarnwick::engine {
namespace {

constexpr Point kWorld{1'073'741'824, 1'073'741'824};
const Duration kFrame = Duration::from_millis(16);

std::unique_ptr<State> fresh_game() {
  return std::make_unique<State>(new_game(kWorld, 30, 17, kDisplayTiles, false, false));
}

// A stand-in for the game's update that keeps to its contract: Q stops, N starts a
// new game, Alt+Enter flips full screen, and every running frame draws a grid with
// the player in its middle. It remembers what it was handed.
struct Seen {
  int calls = 0;
  Duration dt;
  Point display_size;
  int32_t fps = -1;
  std::vector<Key> keys;
  Mouse mouse;
  const State* state = nullptr;
};
Seen seen;

RunningState fake_update(State& state, Duration dt, Point display_size, int32_t fps, std::span<const Key> keys,
                         const Mouse& mouse, Settings& settings, const TextMetrics& metrics, Display& display) {
  // The new count is worked out from the old record before the assignment replaces it. Keys are
  // copied because a span owns nothing and the loop's list is emptied once the frame is finished.
  seen = {seen.calls + 1, dt, display_size, fps, {keys.begin(), keys.end()}, mouse, &state};
  EXPECT_EQ(metrics.tile_width_px(), 21);
  for (const Key& k : keys) {
    // A stop leaves before the display is touched, and keys after Q in the list are not looked at.
    if (k.code == KeyCode::Q) return RunningState::stopped();
    if (k.code == KeyCode::Enter && k.alt) settings.fullscreen = !settings.fullscreen;
  }
  display.clear();
  display.set({15, 15}, U'@', {255, 255, 255}, {0, 0, 0});
  // N is looked for after the drawing, so the frame that starts a new game still has a full grid
  // to show.
  for (const Key& k : keys) {
    if (k.code == KeyCode::N) return RunningState::new_game(fresh_game());
  }
  return RunningState::running();
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = {}; }
  FrameLoop loop_{fresh_game(), fake_update, log::Target::EngineSdl};

  // Adds to whatever is still queued: after a stopped frame, which keeps its keys, another call
  // would hand Q over again.
  FrameLoop::Outcome frame_with(std::initializer_list<Key> keys) {
    for (const Key& k : keys) loop_.keys().push_back(k);
    return loop_.run(kFrame, 60);
  }
};

// 7 ms and 63 fps differ from the values the other tests pass, so a fixed number inside the loop
// would be noticed. The second key is Left with Ctrl held.
TEST_F(FrameLoopTest, UpdateGetsTheFramesInputAndTheFixedGrid) {
  loop_.keys().push_back(Key::plain(KeyCode::K));
  loop_.keys().push_back(Key{KeyCode::Left, false, true, false});
  loop_.mouse().tile_pos = {3, 4};
  loop_.mouse().left_clicked = true;
  loop_.run(Duration::from_millis(7), 63);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.dt, Duration::from_millis(7));
  EXPECT_EQ(seen.display_size, (Point{47, 30}));
  EXPECT_EQ(seen.fps, 63);
  EXPECT_EQ(seen.keys, (std::vector<Key>{Key::plain(KeyCode::K), Key{KeyCode::Left, false, true, false}}));
  EXPECT_TRUE(seen.mouse.left_clicked);
  EXPECT_EQ(seen.mouse.tile_pos, (Point{3, 4}));
}

TEST_F(FrameLoopTest, AFrameDrawsTheWholeGridAndSpendsItsInput) {
  loop_.keys().push_back(Key::plain(KeyCode::F5));
  loop_.mouse().left_clicked = true;
  loop_.mouse().right_clicked = true;
  loop_.mouse().left_is_down = true;
  FrameLoop::Outcome out = loop_.run(kFrame, 0);
  EXPECT_FALSE(out.stopped);
  EXPECT_FALSE(out.fullscreen.has_value());
  EXPECT_TRUE(loop_.keys().empty());
  // A click is seen by exactly one update; a held button stays held.
  EXPECT_FALSE(loop_.mouse().left_clicked);
  EXPECT_FALSE(loop_.mouse().right_clicked);
  EXPECT_TRUE(loop_.mouse().left_is_down);
  loop_.run(kFrame, 0);
  EXPECT_FALSE(seen.mouse.left_clicked);
  // The clearing fill and the 2,820 cell draw calls, every one of them on screen.
  EXPECT_EQ(loop_.drawcalls().size(), 2821u);
  // Six vertices to a quad: 2821 * 6 = 16,926. A draw call cut away entirely would lower this
  // count but not the one above.
  EXPECT_EQ(loop_.vertices().size(), 2821u * 6);
  EXPECT_EQ(loop_.scale(), fit_to_window(987, 630));
  // Two frames have run, so this is the largest single frame; a running sum would be 5642.
  EXPECT_EQ(loop_.largest_drawcall_count(), 2821u);
}

TEST_F(FrameLoopTest, TheWindowSizeSetsTheScaleOfTheNextFrame) {
  loop_.set_window_size({1000, 630});
  loop_.run(kFrame, 0);
  // The height allows no tile above 630 / 30 = 21 pixels, which leaves 1000 - 987 = 13 pixels of
  // width over.
  EXPECT_EQ(loop_.scale().extra_px, (Vec2{13, 0}));
  loop_.set_window_size({1920, 1080});
  loop_.run(kFrame, 0);
  EXPECT_EQ(loop_.scale().display_px, (Vec2{1692, 1080}));
}

TEST_F(FrameLoopTest, AStopEndsTheFrameBeforeAnythingIsBuiltOrSpent) {
  loop_.run(kFrame, 0);
  const size_t drawn = loop_.drawcalls().size();
  FrameLoop::Outcome out = frame_with({Key::plain(KeyCode::Q)});
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(loop_.drawcalls().size(), drawn);
  EXPECT_EQ(loop_.keys().size(), 1u);
}

TEST_F(FrameLoopTest, AChangedWindowModeIsReportedOnce) {
  const Key alt_enter{KeyCode::Enter, true, false, false};
  // The outcome holds a value when the update leaves the setting changed; the loop starts
  // windowed, so one flip reports true.
  EXPECT_EQ(frame_with({alt_enter}).fullscreen, std::optional<bool>(true));
  EXPECT_TRUE(loop_.settings().fullscreen);
  EXPECT_EQ(frame_with({}).fullscreen, std::nullopt);
  EXPECT_EQ(frame_with({alt_enter}).fullscreen, std::optional<bool>(false));
  // Flipped twice within one frame: nothing to switch.
  EXPECT_EQ(frame_with({alt_enter, alt_enter}).fullscreen, std::nullopt);
}

TEST_F(FrameLoopTest, AFrameWithoutUpdateShowsTheDisplayAsMadeAndKeepsItsInputForTheNext) {
  loop_.run_without_update();
  EXPECT_EQ(seen.calls, 0);
  std::vector<Drawcall> made;
  // A Display that nothing has drawn on gives the expected list, so the loop must not clear its
  // own before the first update.
  Display(kDisplayTiles, kDisplayPadding).push_drawcalls(made);
  EXPECT_EQ(loop_.drawcalls(), made);
  EXPECT_EQ(loop_.scale(), fit_to_window(987, 630));

  // The events handled after that first frame's drawing reach the second frame's update.
  loop_.keys().push_back(Key::plain(KeyCode::Esc));
  loop_.mouse().left_clicked = true;
  loop_.run(kFrame, 1);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.keys, std::vector<Key>{Key::plain(KeyCode::Esc)});
  EXPECT_TRUE(seen.mouse.left_clicked);
  EXPECT_TRUE(loop_.keys().empty());
  EXPECT_EQ(loop_.drawcalls().size(), 2821u);
}

TEST_F(FrameLoopTest, ANewGameTakesTheOldOnesPlaceAndTheFrameGoesOn) {
  loop_.run(kFrame, 0);
  const State* old = &loop_.state();
  EXPECT_EQ(seen.state, old);
  FrameLoop::Outcome out = frame_with({Key::plain(KeyCode::N)});
  EXPECT_FALSE(out.stopped);
  // The fake allocates the new game while the old one is still alive, so the two addresses cannot
  // be equal by chance. The old pointer is compared, not read, as its game may be gone.
  EXPECT_NE(&loop_.state(), old);
  // This frame still shows what the old game drew.
  EXPECT_EQ(loop_.drawcalls().size(), 2821u);
  loop_.run(kFrame, 0);
  EXPECT_EQ(seen.state, &loop_.state());
}

class GrowthWarningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text_);
    sink->set_formatter(std::make_unique<log::RecordFormatter>());
    log::install_sinks({sink}, spdlog::level::trace);
  }
  // The sink writes to text_ by reference, so it has to go before the fixture and its stream are
  // destroyed.
  void TearDown() override { log::remove_sinks(); }
  std::ostringstream text_;
};

TEST_F(GrowthWarningTest, AFrameOf9000DrawCallsIsLoggedWithBothCounts) {
  Display display(kDisplayTiles, kDisplayPadding);
  display.clear();  // 2,821 draw calls: the clearing fill and the cells
  // Adds 6179 fills to reach 9000. Each lies inside the 987 x 630 area and therefore yields six
  // vertices.
  for (int i = 0; i < 9000 - 2821; ++i) display.push(drawcall::Fill{{{1, 2, 3}, 255}, {{0, 0}, {20, 20}}});
  std::vector<Drawcall> calls;
  VertexStore vertices;
  build_frame(display, {987, 630}, calls, vertices, log::Target::EngineSdl);
  EXPECT_EQ(calls.size(), 9000u);
  EXPECT_EQ(vertices.size(), 54000u);
  const std::string logged = text_.str();
  EXPECT_NE(logged.find("[WARN] Warning: drawcall count exceeded initial capacity 8000. Current count: 9000.\n"),
            std::string::npos)
      << logged;
  // Here the logged figure is 9000 * 6 * 8 = 432,000: eight for each vertex, not the 54,000 that
  // size() gives.
  EXPECT_NE(logged.find("[WARN] Warning: vertex count exceeded initial capacity 400000. Current count: 432000 \n"),
            std::string::npos)
      << logged;
}

// With GrowthReport::Vertices, 9000 draw calls pass the 8000 mark unmentioned, and the figure is
// the plain number of vertices: 8334 * 6 = 50,004. Comparing the whole log text instead of
// searching it shows that no second record was written.
TEST_F(GrowthWarningTest, TheNativeBackEndCountsVerticesOnly) {
  struct Case {
    size_t drawcalls;
    std::string expected;
  };
  const Case cases[] = {
      {8333, ""},  // 49,998 vertices
      {8334, "[WARN] Warning: vertex count exceeded initial capacity 50000. Current count: 50004 \n"},
      {9000, "[WARN] Warning: vertex count exceeded initial capacity 50000. Current count: 54000 \n"},
  };
  for (const Case& c : cases) {
    text_.str("");
    Display display(kDisplayTiles, kDisplayPadding);
    display.clear();
    for (size_t i = 2821; i < c.drawcalls; ++i) display.push(drawcall::Fill{{{1, 2, 3}, 255}, {{0, 0}, {20, 20}}});
    std::vector<Drawcall> calls;
    VertexStore vertices;
    build_frame(display, {987, 630}, calls, vertices, log::Target::EngineOpengl, GrowthReport::Vertices);
    EXPECT_EQ(calls.size(), c.drawcalls);
    const std::string logged = text_.str();
    // Every record starts with its time of day.
    EXPECT_EQ(logged.size() > 9 ? logged.substr(9) : logged, c.expected) << c.drawcalls;
  }
}

TEST_F(GrowthWarningTest, AnOrdinaryFrameSaysNothing) {
  Display display(kDisplayTiles, kDisplayPadding);
  display.clear();
  std::vector<Drawcall> calls;
  VertexStore vertices;
  build_frame(display, {987, 630}, calls, vertices, log::Target::EngineSdl);
  EXPECT_EQ(text_.str(), "");
}

}  // namespace
}  // namespace tarnwick::engine

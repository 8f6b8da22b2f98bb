#pragma once
// The game's side of one frame, the same for every window back end: update with the
// frame's input, act on its result, then the display's draw calls and their vertices
// for the current window size. The back end adds the window, its events and GL.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/text_layout.h"
#include "input.h"
#include "log.h"
#include "state.h"
#include "timer.h"

namespace tarnwick::engine {

inline constexpr size_t kDrawcallRoom = Display::kDrawcallRoom;
inline constexpr size_t kVertexFloatRoom = kVertexRoom * kFloatsPerVertex;  // 400,000

// How a back end reports a frame that outgrew the buffers' first room: the SDL2 back
// end names draw calls past 8,000 and counts its vertex store in floats (400,000),
// the native back end counts vertices (50,000) and says nothing of draw calls.
enum class GrowthReport { DrawcallsAndFloats, Vertices };

// The draw calls of what the display holds and their vertices for a window of that
// size; returns the scale they are drawn with. A frame that outgrows the buffers'
// first room is logged under `warnings` (the buffers grow as needed).
DisplayScale build_frame(const Display& display, Point window_size, std::vector<Drawcall>& drawcalls,
                         VertexStore& vertices, log::Target warnings,
                         GrowthReport report = GrowthReport::DrawcallsAndFloats);

// The game's one operation per frame: the frame's time, the display size in tiles,
// the fps count, its keys and mouse, the settings it may change, the text metrics and
// the display it draws into; the result says go on, stop or play a new game.
using UpdateFn = RunningState (*)(State& state, Duration dt, Point display_size, int32_t fps,
                                  std::span<const Key> keys, const Mouse& mouse, Settings& settings,
                                  const TextMetrics& metrics, Display& display);

class FrameLoop {
 public:
  // `warnings` is the target of the records about a frame that outgrew the buffers.
  FrameLoop(std::unique_ptr<State> state, UpdateFn update, log::Target warnings,
            GrowthReport report = GrowthReport::DrawcallsAndFloats);

  struct Outcome {
    bool stopped = false;
    // The window mode that update asked for in this frame, when it changed.
    std::optional<bool> fullscreen;
  };

  // One frame after the back end has read its events: update; a stop ends here with
  // nothing drawn; a new game takes the old one's place; then the frame's keys and
  // clicks are spent, and the draw calls and vertices are built for the window size.
  Outcome run(Duration dt, int32_t fps);

  // A frame without update (the native back end's first): the display is drawn as
  // it stands, and the input gathered so far waits for the next update.
  void run_without_update();

  std::vector<Key>& keys() { return keys_; }
  Mouse& mouse() { return mouse_; }
  const Settings& settings() const { return settings_; }

  void set_window_size(Point size) { window_size_ = size; }
  Point window_size() const { return window_size_; }

  const State& state() const { return *state_; }
  const Display& display() const { return display_; }
  const std::vector<Drawcall>& drawcalls() const { return drawcalls_; }
  const VertexStore& vertices() const { return vertices_; }
  size_t vertex_floats() const { return vertices_.size() * kFloatsPerVertex; }
  // The scale that this frame's vertices were built for; the pointer is mapped
  // through it until the next frame is built.
  const DisplayScale& scale() const { return scale_; }
  size_t largest_drawcall_count() const { return largest_drawcalls_; }

 private:
  std::unique_ptr<State> state_;
  UpdateFn update_;
  log::Target warnings_;
  GrowthReport report_;
  Display display_{kDisplayTiles, kDisplayPadding};
  Metrics metrics_{kTilePx};
  Settings settings_;
  std::vector<Key> keys_;
  Mouse mouse_;
  Point window_size_ = kNativeDisplayPx;
  std::vector<Drawcall> drawcalls_;
  VertexStore vertices_;
  DisplayScale scale_ = fit_to_window(kNativeDisplayPx.x, kNativeDisplayPx.y);
  size_t largest_drawcalls_ = 0;

  void build();
};

}  // namespace tarnwick::engine

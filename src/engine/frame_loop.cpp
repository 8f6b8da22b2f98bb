/*
 * Carries one frame from input to vertices. run() passes the gathered input to the update
 * function, which draws into the display; build() then turns the display into draw calls and those
 * into vertices, refilling the same two buffers each frame. Events must reach keys() and mouse()
 * before run(), because it spends them after an update that does not stop.
 */
#include "engine/frame_loop.h"

#include <algorithm>

namespace tarnwick::engine {

DisplayScale build_frame(const Display& display, Point window_size, std::vector<Drawcall>& drawcalls,
                         VertexStore& vertices, log::Target warnings, GrowthReport report) {
  drawcalls.clear();
  display.push_drawcalls(drawcalls);
  const bool sdl_style = report == GrowthReport::DrawcallsAndFloats;
  if (sdl_style && drawcalls.size() > kDrawcallRoom) {
    SPDLOG_LOGGER_WARN(log::get(warnings), "Warning: drawcall count exceeded initial capacity {}. Current count: {}.",
                       kDrawcallRoom, drawcalls.size());
  }
  const DisplayScale scale = fit_to_window(window_size.x, window_size.y);
  build_vertices(drawcalls, vertices);
  // A vertex is 8 floats, so 50,000 vertices and 400,000 floats are the same limit in two units.
  const size_t count = sdl_style ? vertices.size() * kFloatsPerVertex : vertices.size();
  const size_t room = sdl_style ? kVertexFloatRoom : kVertexRoom;
  if (count > room) {
    SPDLOG_LOGGER_WARN(log::get(warnings), "Warning: vertex count exceeded initial capacity {}. Current count: {} ",
                       room, count);
  }
  return scale;
}

FrameLoop::FrameLoop(std::unique_ptr<State> state, UpdateFn update, log::Target warnings, GrowthReport report)
    : state_(std::move(state)), update_(update), warnings_(warnings), report_(report) {
  drawcalls_.reserve(kDrawcallRoom);
  vertices_.reserve(kVertexRoom);
}

FrameLoop::Outcome FrameLoop::run(Duration dt, int32_t fps) {
  Outcome out;
  const bool was_fullscreen = settings_.fullscreen;
  RunningState result = update_(*state_, dt, kDisplayTiles, fps, keys_, mouse_, settings_, metrics_, display_);
  if (result.is(RunningState::Kind::Stopped)) {
    out.stopped = true;
    // Leaves before the input is spent and before build(), so the vertices stay those of the frame
    // before.
    return out;
  }
  // What the old game drew is still this frame's picture.
  if (result.is(RunningState::Kind::NewGame)) state_ = result.take_state();

  keys_.clear();
  // Just the clicks are spent; a button still held stays down for the next update.
  mouse_.left_clicked = false;
  mouse_.right_clicked = false;
  if (settings_.fullscreen != was_fullscreen) out.fullscreen = settings_.fullscreen;
  build();
  return out;
}

void FrameLoop::run_without_update() { build(); }

void FrameLoop::build() {
  scale_ = build_frame(display_, window_size_, drawcalls_, vertices_, warnings_, report_);
  largest_drawcalls_ = std::max(largest_drawcalls_, drawcalls_.size());
}

}  // namespace tarnwick::engine

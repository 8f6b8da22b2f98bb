/*
 * Keeps a window position and the monitor chosen from it, and logs both in a fixed text form. The
 * constructor asks the toolkit for the position and picks the monitor; later move events repeat
 * that pick. Entering full screen saves the position, and leaving sets a flag that drops further
 * moves until `end_frame` has put the saved position back. `start_frame` clears that flag, so it
 * has to run before `apply_fullscreen_change` within a frame.
 */
#include "engine/opengl/placement.h"

#include <utility>

#include "engine/frame.h"
#include "log.h"
#include "text.h"

namespace tarnwick::engine::opengl {
namespace {

// The log records' forms: a pair "(3, 4)", an optional "None" or "Some(...)", a
// text in double quotes with its backslashes and quotes escaped.
std::string pair(int64_t a, int64_t b) { return fmt::format("({}, {})", a, b); }

std::string some(const std::string& text) { return "Some(" + text + ")"; }

std::string optional_text(const std::optional<std::string>& value) { return value ? some(*value) : "None"; }

// Works byte by byte: `a"b` becomes `"a\"b"`. UTF-8 names pass through intact, since no byte of a
// multi-byte character equals a quote or backslash.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string name_of(const MonitorInfo& m) { return m.name ? some(quoted(*m.name)) : "None"; }
std::string position_of(const MonitorInfo& m) { return pair(m.position.x, m.position.y); }
std::string size_of(const MonitorInfo& m) { return pair(m.dimensions.width, m.dimensions.height); }

}  // namespace

std::optional<MonitorInfo> choose_current_monitor(std::span<const MonitorInfo> monitors, Point p) {
  if (monitors.empty()) return std::nullopt;
  for (const MonitorInfo& m : monitors) {
    // In 64 bits: a monitor at the far end of the desktop must not wrap around.
    const int64_t left = m.position.x;
    const int64_t top = m.position.y;
    // With 1920-wide monitors at x 0 and 1920, x = 1919 is on the first and x = 1920 on the
    // second, so neighbours never both claim a point.
    if (left <= p.x && p.x < left + m.dimensions.width && top <= p.y && p.y < top + m.dimensions.height) return m;
  }
  return monitors.front();
}

Placement::Placement(std::vector<MonitorInfo> monitors, WindowToolkit& toolkit)
    : toolkit_(toolkit), monitors_(std::move(monitors)) {
  window_pos_ = toolkit_.outer_position().value_or(Point::zero());
  saved_window_pos_ = window_pos_;
  TW_DEBUG(engine_opengl, "Window pos: {:?}", window_pos_);
  current_monitor_ = choose_current_monitor(monitors_, window_pos_);
  TW_DEBUG(engine_opengl, "All monitors:");
  for (const MonitorInfo& m : monitors_) {
    TW_DEBUG(engine_opengl, "* {}, pos: {}, size: {}", name_of(m), position_of(m), size_of(m));
  }
  log_current_monitor();
}

void Placement::log_current_monitor() const {
  std::optional<std::string> name, position, size;
  if (current_monitor_) {
    name = name_of(*current_monitor_);
    position = position_of(*current_monitor_);
    size = size_of(*current_monitor_);
  }
  TW_DEBUG(engine_opengl, "Current monitor: {}, pos: {}, size: {}", optional_text(name), optional_text(position),
           optional_text(size));
}

void Placement::window_moved(Point to, bool fullscreen, int32_t frame) {
  // Returning before any assignment keeps the position and monitor from before the switch, which
  // the way back relies on.
  if (fullscreen || left_fullscreen_this_frame_) return;
  TW_DEBUG(engine_opengl, "[FRAME {}] Window moved to: {}, {}", frame, to.x, to.y);
  window_pos_ = to;
  current_monitor_ = choose_current_monitor(monitors_, window_pos_);
  log_current_monitor();
}

void Placement::apply_fullscreen_change(bool fullscreen) {
  if (fullscreen) {
    TW_INFO(engine_opengl, "Switching to fullscreen.");
    if (!current_monitor_) {
      TW_DEBUG(engine_opengl, "`current_monitor` is not set!??");
      return;
    }
    const MonitorInfo& m = *current_monitor_;
    TW_DEBUG(engine_opengl, "Monitor: {}, pos: {}, dimensions: {}", name_of(m), position_of(m), size_of(m));
    // Saved before the switch, while `window_pos_` still holds the windowed place.
    saved_window_pos_ = window_pos_;
    toolkit_.enter_fullscreen(m);
    return;
  }
  TW_INFO(engine_opengl, "Switched from fullscreen.");
  toolkit_.leave_fullscreen();
  // Read for the log alone; `window_pos_` gets its value from `end_frame`.
  const std::optional<Point> now = toolkit_.outer_position();
  TW_DEBUG(engine_opengl, "New window position: {}", now ? some(pair(now->x, now->y)) : "None");
  left_fullscreen_this_frame_ = true;
}

void Placement::check_first_frame_window_size(Point window_size) {
  TW_DEBUG(engine_opengl, "Current monitor: {}", current_monitor_ ? some(size_of(*current_monitor_)) : "None");
  if (window_size == kNativeDisplayPx || !current_monitor_) return;
  const MonitorSize room = current_monitor_->dimensions;
  // Widened because comparing unsigned sides with signed ones would convert the signed. Both sides
  // must fit, and an exact fit counts.
  if (static_cast<int64_t>(room.width) >= kNativeDisplayPx.x && static_cast<int64_t>(room.height) >= kNativeDisplayPx.y) {
    TW_DEBUG(engine_opengl, "Resetting the window to its expected size: {} x {}.", kNativeDisplayPx.x,
             kNativeDisplayPx.y);
    toolkit_.set_inner_size(kNativeDisplayPx);
  } else {
    TW_DEBUG(engine_opengl, "TODO: try to resize but maintain aspect ratio.");
  }
}

void Placement::end_frame() {
  // The monitor needs no new choice here, as the ignored moves left it unchanged.
  if (left_fullscreen_this_frame_) window_pos_ = saved_window_pos_;
}

}  // namespace tarnwick::engine::opengl

#pragma once
// What both window back ends share around the game core: the frame clock with its
// frames-per-second count, the whole-tile scaling into any window size, the pointer
// mapping through the letterbox, and the vertices the shaders draw.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "input.h"
#include "point.h"
#include "timer.h"

namespace tarnwick::engine {

inline constexpr Point kDisplayTiles{47, 30};
inline constexpr Point kDisplayPadding{15, 15};
inline constexpr int32_t kTilePx = Display::kTileSize;
inline constexpr Point kNativeDisplayPx{kDisplayTiles.x * kTilePx, kDisplayTiles.y * kTilePx};  // 987 x 630
inline constexpr size_t kVertexRoom = 50'000;

// Times the frames on a monotonic clock and counts them over windows of just over a
// second. A window closes on the first frame that takes the count past 1000 ms; that
// frame is counted in the closing window and again as the first of the next.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  FrameClock(Clock::time_point start, int32_t first_fps) : previous_(start), fps_(first_fps) {}

  // Starts the next frame at `now`; returns the time since the previous one.
  Duration tick(Clock::time_point now);

  int32_t fps() const { return fps_; }
  // The number of the current frame: 1 for the first.
  uint32_t frame() const { return frame_; }

 private:
  Clock::time_point previous_;
  Duration rate_clock_;
  int32_t frames_ = 0;
  int32_t fps_;
  uint32_t frame_ = 0;
};

struct Vec2 {
  float x = 0;
  float y = 0;
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

// How the 47 x 30 grid sits in a window: whole-pixel tiles as large as fit, the
// rest of the window (the letterbox) split evenly around it by the vertex shader.
struct DisplayScale {
  float tile_px = 0;
  Vec2 native_display_px;
  Vec2 display_px;
  Vec2 extra_px;
  friend constexpr bool operator==(const DisplayScale&, const DisplayScale&) = default;
};

DisplayScale fit_to_window(int32_t width, int32_t height);

// The pointer in the display area's own pixels and the tile under it.
struct PointerPosition {
  Point screen_pos;
  Point tile_pos;
  friend constexpr bool operator==(const PointerPosition&, const PointerPosition&) = default;
};

// Maps a pointer at window pixel (x, y) through the letterbox of `scale`. A pointer
// over the black bars is clamped to the nearest edge of the grid. In a window too
// small for a tile of one pixel there is no grid to point at: no position, so the
// mouse keeps its last one.
std::optional<PointerPosition> pointer_position(double x, double y, const DisplayScale& scale);

// A pointer move as both back ends take it: the mouse's two points follow the
// pointer through the letterbox, and stay put where there is no grid to point at.
void move_pointer(Mouse& mouse, double x, double y, const DisplayScale& scale);

// A press holds the button down; its release is the click, seen by one update.
enum class MouseButton { Left, Right };
void press_button(Mouse& mouse, MouseButton button, bool pressed);

// One vertex of the vertex buffer: 32 bytes, fed to the shaders as 2, 2 and 4 floats.
struct Vertex {
  float pos_px[2];       // native pixels, (0, 0) top-left
  float tile_pos_px[2];  // font texture pixels; (-1, -1) marks a plain colour
  float color[4];        // 0 to 1
};
static_assert(sizeof(Vertex) == 32);
inline constexpr size_t kFloatsPerVertex = sizeof(Vertex) / sizeof(float);

// Growing the store leaves new vertices unwritten: every one is overwritten at once,
// and zeroing a frame's worth first would double the cost of building it.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using VertexStore = std::vector<Vertex, UninitializedAllocator<Vertex>>;

// Appends the two triangles of one draw call, cut to the native display area. A draw
// call that the cut leaves without width or height appends nothing.
void drawcall_vertices(const Drawcall& call, VertexStore& out);

// The whole frame: empties `out`, then the vertices of every draw call in order.
void build_vertices(const std::vector<Drawcall>& calls, VertexStore& out);

}  // namespace tarnwick::engine

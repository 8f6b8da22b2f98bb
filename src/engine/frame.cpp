#include "engine/frame.h"

#include <array>
#include <cmath>

namespace tarnwick::engine {

Duration FrameClock::tick(Clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - previous_).count();
  previous_ = now;
  const Duration dt = Duration::from_nanos(elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0);
  rate_clock_ += dt;
  frames_ += 1;
  frame_ += 1;
  if (rate_clock_.as_millis() > 1000) {
    fps_ = frames_;
    frames_ = 1;
    rate_clock_ = {};
  }
  return dt;
}

DisplayScale fit_to_window(int32_t width, int32_t height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const auto cols = static_cast<float>(kDisplayTiles.x);
  const auto rows = static_cast<float>(kDisplayTiles.y);
  float tile = std::floor(h / rows);
  if (w < cols * tile) tile = std::floor(w / cols);
  DisplayScale s;
  s.tile_px = tile;
  s.native_display_px = {static_cast<float>(kNativeDisplayPx.x), static_cast<float>(kNativeDisplayPx.y)};
  s.display_px = {cols * tile, rows * tile};
  s.extra_px = {w - s.display_px.x, h - s.display_px.y};
  return s;
}

std::optional<PointerPosition> pointer_position(double x, double y, const DisplayScale& scale) {
  const auto dw = static_cast<int32_t>(scale.display_px.x);
  const auto dh = static_cast<int32_t>(scale.display_px.y);
  const int32_t tw = dw / kDisplayTiles.x;
  const int32_t th = dh / kDisplayTiles.y;
  if (tw == 0 || th == 0) return std::nullopt;
  const auto ox = static_cast<int32_t>(scale.extra_px.x * 0.5f);
  const auto oy = static_cast<int32_t>(scale.extra_px.y * 0.5f);
  auto clamp = [](int32_t v, int32_t size) { return v < 0 ? 0 : (v > size - 1 ? size - 1 : v); };
  // A pointer far outside the window (some platforms report one while a button is
  // held) must not overflow the conversion.
  auto whole = [](double v) {
    if (!(v > -1e9)) return int32_t{-1'000'000'000};
    if (v > 1e9) return int32_t{1'000'000'000};
    return static_cast<int32_t>(v);
  };
  const int32_t px = clamp(whole(x) - ox, dw);
  const int32_t py = clamp(whole(y) - oy, dh);
  return PointerPosition{{px, py}, {px / tw, py / th}};
}

void move_pointer(Mouse& mouse, double x, double y, const DisplayScale& scale) {
  if (auto p = pointer_position(x, y, scale)) {
    mouse.screen_pos = p->screen_pos;
    mouse.tile_pos = p->tile_pos;
  }
}

void press_button(Mouse& mouse, MouseButton button, bool pressed) {
  bool& down = button == MouseButton::Left ? mouse.left_is_down : mouse.right_is_down;
  down = pressed;
  if (!pressed) (button == MouseButton::Left ? mouse.left_clicked : mouse.right_clicked) = true;
}

namespace {

// v / 255 for every channel value, computed once: the same floats as the division.
constexpr std::array<float, 256> kUnit = [] {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
  return t;
}();

// Cuts one axis of a destination to [0, limit): a start before 0 moves the texture
// start with it (and the far edge is then left alone); otherwise the far edge is cut.
inline void cut_axis(float& pos, float& size, float& tex, float limit) {
  if (pos < 0) {
    size += pos;
    tex -= pos;
    pos = 0;
  } else if (pos + size >= limit) {
    size = limit - pos;
  }
}

struct Quad {
  float x, y, w, h, u, v;
};

// The destination cut to the native area; false when nothing of it is left.
inline bool cut(const Rectangle& dest, float u, float v, Quad& q) {
  q.x = static_cast<float>(dest.top_left.x);
  q.y = static_cast<float>(dest.top_left.y);
  q.w = static_cast<float>(dest.bottom_right.x) - q.x + 1;
  q.h = static_cast<float>(dest.bottom_right.y) - q.y + 1;
  q.u = u;
  q.v = v;
  cut_axis(q.x, q.w, q.u, static_cast<float>(kNativeDisplayPx.x));
  cut_axis(q.y, q.h, q.v, static_cast<float>(kNativeDisplayPx.y));
  return q.w > 0 && q.h > 0;
}

// Two triangles: top-left, top-right, bottom-left, then top-right, bottom-left,
// bottom-right. `tex` is (u0, v0, u1, v1). Writes six vertices at `at`.
inline void write_quad(const Quad& q, const float (&tex)[4], const float (&rgba)[4], Vertex* at) {
  const float x1 = q.x + q.w, y1 = q.y + q.h;
  const Vertex a{{q.x, q.y}, {tex[0], tex[1]}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  const Vertex b{{x1, q.y}, {tex[2], tex[1]}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  const Vertex c{{q.x, y1}, {tex[0], tex[3]}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  const Vertex d{{x1, y1}, {tex[2], tex[3]}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  at[0] = a;
  at[1] = b;
  at[2] = c;
  at[3] = b;
  at[4] = c;
  at[5] = d;
}

// The six vertices of one draw call at `at`; false (nothing written) when the cut
// leaves nothing of it.
inline bool quad_of(const Drawcall& call, Vertex* at) {
  Quad q;
  if (const auto* fill = std::get_if<drawcall::Fill>(&call)) {
    if (!cut(fill->rect, 0, 0, q)) return false;
    const ColorAlpha c = fill->color;
    write_quad(q, {-1, -1, -1, -1}, {kUnit[c.rgb.r], kUnit[c.rgb.g], kUnit[c.rgb.b], kUnit[c.alpha]}, at);
    return true;
  }
  const auto& image = *std::get_if<drawcall::Image>(&call);
  // The texture is copied one texel per native pixel, so only the source's
  // top-left corner matters.
  if (!cut(image.dest_rect, static_cast<float>(image.source_rect.top_left.x),
           static_cast<float>(image.source_rect.top_left.y), q))
    return false;
  const Color c = image.color;
  write_quad(q, {q.u, q.v, q.u + q.w, q.v + q.h}, {kUnit[c.r], kUnit[c.g], kUnit[c.b], 1.0f}, at);
  return true;
}

}  // namespace

void drawcall_vertices(const Drawcall& call, VertexStore& out) {
  const size_t n = out.size();
  out.resize(n + 6);
  if (!quad_of(call, out.data() + n)) out.resize(n);
}

void build_vertices(const std::vector<Drawcall>& calls, VertexStore& out) {
  out.resize(calls.size() * 6);
  Vertex* at = out.data();
  for (const Drawcall& call : calls) at += quad_of(call, at) ? 6 : 0;
  out.resize(static_cast<size_t>(at - out.data()));
}

}  // namespace tarnwick::engine

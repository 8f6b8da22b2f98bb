#include "engine/engine.h"

#include <algorithm>

#include "check.h"

namespace tarnwick {

namespace {

constexpr Point scale(Point p, int32_t k) { return {p.x * k, p.y * k}; }

// Corners are inclusive, hence the - 1: a 21-pixel tile at x 42 covers 42 to 62.
constexpr Rectangle tile_square(int32_t x, int32_t y, int32_t tile) { return {{x, y}, {x + tile - 1, y + tile - 1}}; }

// The font texture's square of a character; the blank tile for anything it lacks.
constexpr Rectangle glyph_source(char32_t c, int32_t tile) {
  const Point t = scale(glyph_texture_tile(c).value_or(Point::zero()), tile);
  return tile_square(t.x, t.y, tile);
}

}  // namespace

void write_debug(std::string& out, const Drawcall& call) {
  const auto rect = [&](const Rectangle& r) {
    fmt::format_to(std::back_inserter(out), "({}, {})-({}, {})", r.top_left.x, r.top_left.y, r.bottom_right.x,
                   r.bottom_right.y);
  };
  if (const auto* fill = std::get_if<drawcall::Fill>(&call)) {
    out += "Fill { color: ";
    write_debug(out, fill->color);
    out += ", rect: ";
    rect(fill->rect);
  } else {
    const auto& image = std::get<drawcall::Image>(call);
    out += "Image { color: ";
    write_debug(out, image.color);
    out += ", source_rect: ";
    rect(image.source_rect);
    out += ", dest_rect: ";
    rect(image.dest_rect);
  }
  out += " }";
}

Display::Display(Point display_size, Point padding) : display_size_(display_size), padding_(padding) {
  TW_ASSERT(display_size > Point::zero(), "display_size > Point::zero()");
  TW_ASSERT(padding >= Point::zero(), "padding >= Point::zero()");
  // Padding counts on both sides: 47 x 30 tiles with 15 of padding give 77 x 60, or 4620 cells.
  const Point full = display_size + scale(padding, 2);
  cells_.assign(static_cast<size_t>(full.x) * static_cast<size_t>(full.y),
                DisplayCell{U' ', Point::zero(), {0, 0, 0}, {255, 0, 255}});
  // clear() copies this over cells_ without a size check, so the two must stay equally long.
  blank_cells_.assign(cells_.size(), DisplayCell{U' ', Point::zero(), {0, 0, 0}, {0, 0, 0}});
  drawcalls_.reserve(kDrawcallRoom);
}

// Works in 64 bits so that a far-off position fails the range test instead of overflowing. Each
// axis is tested by itself, since an x past the row's end would otherwise land in the next row.
// With 47 x 30 tiles and 15 of padding, (-15, -15) is index 0 and (0, 0) is 15 + 15 * 77 = 1170.
int64_t Display::index_of(Point pos) const {
  const int64_t x = int64_t{pos.x} + padding_.x;
  const int64_t y = int64_t{pos.y} + padding_.y;
  const int64_t row_len = int64_t{display_size_.x} + 2 * int64_t{padding_.x};
  const int64_t rows = int64_t{display_size_.y} + 2 * int64_t{padding_.y};
  if (x < 0 || x >= row_len || y < 0 || y >= rows) return -1;
  return x + y * row_len;
}

const DisplayCell* Display::cell(Point pos) const {
  const int64_t i = index_of(pos);
  return i < 0 ? nullptr : &cells_[static_cast<size_t>(i)];
}

// The cell's pixel offset is left alone, so one set earlier in the frame still applies.
void Display::set(Point pos, char32_t glyph, Color foreground, Color background) {
  const int64_t i = index_of(pos);
  if (i < 0) return;
  DisplayCell& c = cells_[static_cast<size_t>(i)];
  c.glyph = glyph;
  c.foreground = foreground;
  c.background = background;
}

void Display::set_glyph(Point pos, char32_t glyph, Color foreground) {
  const int64_t i = index_of(pos);
  if (i < 0) return;
  DisplayCell& c = cells_[static_cast<size_t>(i)];
  c.glyph = glyph;
  c.foreground = foreground;
}

void Display::set_background(Point pos, Color background) {
  const int64_t i = index_of(pos);
  if (i >= 0) cells_[static_cast<size_t>(i)].background = background;
}

void Display::set_offset(Point pos, Point offset_px) {
  const int64_t i = index_of(pos);
  if (i >= 0) cells_[static_cast<size_t>(i)].offset_px = offset_px;
}

void Display::clear() {
  // A copy of the prepared blank grid; filling cell by cell is several times slower
  // for a record of odd-sized colours.
  std::copy(blank_cells_.begin(), blank_cells_.end(), cells_.begin());
  drawcalls_.clear();
  fade_ = ColorAlpha{{0, 0, 0}, 0};
  // Before the first clear this is empty and push_drawcalls emits no fill behind the cells.
  clear_background_color_ = Color{0, 0, 0};
}

void Display::draw_rectangle(const Rectangle& rect_tiles, Color color) {
  const Point size = rect_tiles.bottom_right - rect_tiles.top_left + Point{1, 1};
  const Rectangle px =
      Rectangle::from_point_and_size(scale(rect_tiles.top_left, tile_size_), scale(size, tile_size_));
  push(drawcall::Fill{{color, 255}, px});
}

void Display::draw_text(Point start, std::string_view text, Color color, const TextOptions& options) {
  const int32_t t = tile_size_;
  if (options.wraps()) {
    // Wrapped lines are always left-aligned.
    int32_t row = start.y;
    for_each_wrapped_line(text, options.width, t, [&](std::string_view line, int64_t) {
      draw_text_line_px(*this, color, start.x * t, row * t, line);
      ++row;
    });
    return;
  }
  int64_t x = int64_t{start.x} * t;
  switch (options.align) {
    case TextAlign::Left:
      break;
    case TextAlign::Right:
      // start.x is the last tile of the text: at 10, a 50-pixel text starts at 11 * 21 - 50 = 181
      // and ends on pixel 230, the last of that tile.
      x = int64_t{start.x + 1} * t - text_width_px(text, t);
      break;
    case TextAlign::Center: {
      // A text that does not fit its box starts at its tile, as text_rect reports it.
      const int64_t box = int64_t{options.width} * t;
      const int64_t px = text_width_px(text, t);
      // A box of 5 tiles is 105 pixels, so a 60-pixel text moves right by 45 / 2 = 22.
      if (box > 0 && px <= box) x += (box - px) / 2;
      break;
    }
  }
  draw_text_line_px(*this, color, static_cast<int32_t>(x), start.y * t, text);
}

void draw_text_line_px(Display& display, Color color, int32_t x_px, int32_t y_px, std::string_view text) {
  const int32_t t = display.tile_size();
  int32_t pen = x_px;
  for_each_scalar(text, [&](char32_t c) {
    display.push(drawcall::Image{color, glyph_source(c, t), tile_square(pen, y_px, t)});
    pen += glyph_advance(c, t);
  });
}

void draw_visible_text_line_px(Display& display, Color color, int32_t x_px, int32_t y_px, std::string_view text) {
  const int64_t t = display.tile_size();
  const int64_t width = display.display_size().x * t;
  const int64_t height = display.display_size().y * t;
  if (y_px >= height || y_px + t <= 0) return;
  // The pen only moves right: the visible glyphs are one piece of the line, and the
  // first glyph at or past the right edge ends it.
  int64_t pen = x_px;
  size_t pos = 0;
  size_t first = text.size();
  int64_t first_pen = 0;
  while (pos < text.size() && pen < width) {
    const size_t at = pos;
    const char32_t c = next_scalar(text, pos);
    if (first == text.size() && pen + t > 0) {
      first = at;
      first_pen = pen;
    }
    pen += glyph_advance(c, static_cast<int32_t>(t));
  }
  if (first < pos) {
    draw_text_line_px(display, color, static_cast<int32_t>(first_pen), y_px, text.substr(first, pos - first));
  }
}

void Display::push_drawcalls(std::vector<Drawcall>& out) const {
  const int32_t t = tile_size_;
  const int32_t w = display_size_.x * t;
  const int32_t h = display_size_.y * t;
  const int32_t row_len = display_size_.x + 2 * padding_.x;
  const Rectangle screen{{0, 0}, {w - 1, h - 1}};

  if (clear_background_color_) out.push_back(drawcall::Fill{{*clear_background_color_, 255}, screen});

  // Room for every cell that could be visible, so the loop appends without checks
  // of its own growing.
  out.reserve(out.size() + 2 * static_cast<size_t>(display_size_.x) * static_cast<size_t>(display_size_.y) +
              drawcalls_.size() + 2);
  const int32_t rows = display_size_.y + 2 * padding_.y;
  const DisplayCell* c = cells_.data();
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t row_y = (row - padding_.y) * t;
    // The cell pointer steps in the loop header so that a skipped cell moves it on too.
    for (int32_t col = 0; col < row_len; ++col, ++c) {
      const int32_t x = (col - padding_.x) * t + c->offset_px.x;
      const int32_t y = row_y + c->offset_px.y;
      // Padding cells lie off screen unless an offset brings them in: with 15 of padding, column
      // 14 covers x -21 to -1, and 1 pixel to the right makes it visible. Cells partly on screen
      // are kept whole.
      if (x >= w || x + t - 1 < 0 || y >= h || y + t - 1 < 0) continue;
      out.emplace_back(std::in_place_type<drawcall::Fill>, ColorAlpha{c->background, 255}, tile_square(x, y, t));
      // The glyph sits in the middle of its cell.
      const int32_t shift = (t - glyph_advance(c->glyph, t)) / 2;
      out.emplace_back(std::in_place_type<drawcall::Image>, c->foreground, glyph_source(c->glyph, t),
                       tile_square(x + shift, y, t));
    }
  }

  out.insert(out.end(), drawcalls_.begin(), drawcalls_.end());

  // Comes last so that it tints the panels and text too; at alpha 0 it would change nothing.
  if (fade_.alpha != 0) out.push_back(drawcall::Fill{fade_, screen});
}

}  // namespace tarnwick

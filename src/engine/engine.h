#pragma once
// The drawing surface that the game draws into and the back ends read out: a grid
// of character cells (the map view) plus a list of pixel draw calls (panels, menus,
// text off the grid). It knows tiles, pixels, glyphs and colours, nothing of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "color.h"
#include "engine/text_layout.h"
#include "point.h"
#include "rect.h"

namespace tarnwick {

namespace drawcall {
// A filled rectangle in native pixels.
struct Fill {
  ColorAlpha color;
  Rectangle rect;
  friend constexpr bool operator==(const Fill&, const Fill&) = default;
};
// A tile of the font texture, tinted, copied to dest_rect; opaque apart from the
// texture's own alpha.
struct Image {
  Color color;
  Rectangle source_rect;  // pixels of the font texture
  Rectangle dest_rect;    // native pixels
  friend constexpr bool operator==(const Image&, const Image&) = default;
};
}  // namespace drawcall

// Fill is alternative 0, Image alternative 1.
using Drawcall = std::variant<drawcall::Fill, drawcall::Image>;

void write_debug(std::string& out, const Drawcall& call);

struct DisplayCell {
  char32_t glyph = U' ';
  Point offset_px;  // added to the cell's pixel position when drawn
  Color foreground;
  Color background;
  friend constexpr bool operator==(const DisplayCell&, const DisplayCell&) = default;
};

// The font texture's tile of character c: one row of the glyphs 32 to 126.
constexpr std::optional<Point> glyph_texture_tile(char32_t c) {
  if (!is_printable(c)) return std::nullopt;
  return Point{static_cast<int32_t>(c) - 32, 0};
}

class Display {
 public:
  static constexpr int32_t kTileSize = 21;
  static constexpr size_t kDrawcallRoom = 8000;

  // Every cell starts as a blank in black on magenta, so a cell that nobody
  // wrote stands out until the first clear.
  Display(Point display_size, Point padding);

  Point display_size() const { return display_size_; }
  Point padding() const { return padding_; }
  int32_t tile_size() const { return tile_size_; }
  ColorAlpha fade() const { return fade_; }
  std::optional<Color> clear_background_color() const { return clear_background_color_; }
  const std::vector<DisplayCell>& cells() const { return cells_; }
  const std::vector<Drawcall>& drawcalls() const { return drawcalls_; }
  // The cell at a tile position, or null outside the padded grid.
  const DisplayCell* cell(Point pos) const;

  // Cell writes; a position outside the padded grid is ignored.
  void set(Point pos, char32_t glyph, Color foreground, Color background);
  void set_glyph(Point pos, char32_t glyph, Color foreground);
  void set_background(Point pos, Color background);
  void set_offset(Point pos, Point offset_px);

  void set_fade(ColorAlpha fade) { fade_ = fade; }

  // The start of each frame's drawing: blank black cells, no draw calls (their
  // room stays), no fade, black behind everything.
  void clear();

  // Appends one direct draw call.
  void push(const Drawcall& call) { drawcalls_.push_back(call); }

  // A filled rectangle over whole tiles (both corners included).
  void draw_rectangle(const Rectangle& rect_tiles, Color color);

  // Text at a tile, wrapped or aligned by the options.
  void draw_text(Point start, std::string_view text, Color color, const TextOptions& options);

  // Appends the whole display in drawing order: the clearing fill, every cell that
  // overlaps the visible area (background, then glyph), the direct draw calls, the
  // fade. Leaves `out`'s earlier entries and the Display as they are.
  void push_drawcalls(std::vector<Drawcall>& out) const;

 private:
  // Index into cells_, or -1 outside the padded grid.
  int64_t index_of(Point pos) const;

  std::vector<DisplayCell> cells_;
  std::vector<DisplayCell> blank_cells_;  // what clear() puts back
  std::vector<Drawcall> drawcalls_;
  Point display_size_;
  int32_t tile_size_ = kTileSize;
  Point padding_;
  ColorAlpha fade_{{0, 0, 0}, 0};
  std::optional<Color> clear_background_color_;
};

// One line of text from pixel (x_px, y_px), one glyph square per character; the pen
// moves by the glyph's advance, so a square covers the transparent right part of
// the one before it.
void draw_text_line_px(Display& display, Color color, int32_t x_px, int32_t y_px, std::string_view text);

// The same line with only the glyphs whose squares overlap the display's visible
// area: the others would be cut away whole when the frame becomes vertices, so a
// line far longer than the screen costs what the screen shows of it.
void draw_visible_text_line_px(Display& display, Color color, int32_t x_px, int32_t y_px, std::string_view text);

}  // namespace tarnwick

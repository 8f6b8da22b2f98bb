#pragma once
// Reads a Display back as a person would: the texts that its direct draw calls
// spell, and where each starts. Glyph squares of one text follow each other by
// the glyph advance on one pixel row.
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"

namespace tarnwick::testing_support {

struct DrawnText {
  Point start_px;
  std::string text;
  Color color;
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

inline std::vector<DrawnText> drawn_texts(const std::vector<Drawcall>& calls) {
  std::vector<DrawnText> texts;
  int32_t pen = 0;
  bool open = false;
  for (const Drawcall& call : calls) {
    const auto* image = std::get_if<drawcall::Image>(&call);
    if (image == nullptr) {
      open = false;
      continue;
    }
    const Point at = image->dest_rect.top_left;
    const char c = static_cast<char>(image->source_rect.top_left.x / 21 + 32);
    if (!open || at.y != texts.back().start_px.y || at.x != pen || image->color != texts.back().color) {
      texts.push_back({at, "", image->color});
    }
    texts.back().text += c;
    pen = at.x + 10;
    open = true;
  }
  return texts;
}

inline std::vector<DrawnText> drawn_texts(const Display& display) { return drawn_texts(display.drawcalls()); }

// The text whose first glyph sits at the tile (column, row), or "" when none does.
inline std::string text_at_tile(const Display& display, Point tile) {
  for (const DrawnText& t : drawn_texts(display)) {
    if (t.start_px == Point{tile.x * 21, tile.y * 21}) return t.text;
  }
  return "";
}

// Every text that starts in the pixel row of the tile row, left to right as drawn.
inline std::vector<std::string> texts_on_row(const Display& display, int32_t row) {
  std::vector<std::string> out;
  for (const DrawnText& t : drawn_texts(display)) {
    if (t.start_px.y == row * 21) out.push_back(t.text);
  }
  return out;
}

}  // namespace tarnwick::testing_support

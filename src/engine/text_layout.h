#pragma once
// Text options, measuring and line breaking. Measuring and drawing share the
// glyph metrics below, so a measured rectangle covers exactly the tiles that the
// drawn text occupies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "point.h"
#include "rect.h"

namespace tarnwick {

// A printable character is one of the font's 95 glyphs, drawn 10 pixels wide;
// anything else takes a whole tile.
constexpr int32_t kGlyphAdvancePx = 10;

constexpr bool is_printable(char32_t c) { return c >= 32 && c <= 126; }

constexpr int32_t glyph_advance(char32_t c, int32_t tile_px) {
  return is_printable(c) ? kGlyphAdvancePx : tile_px;
}

// Decodes the Unicode scalar value that starts at text[pos] and moves pos past it.
// A byte that does not start a well-formed sequence stands for itself as one
// U+FFFD, so a damaged text still walks forward one byte at a time.
char32_t next_scalar(std::string_view text, size_t& pos);

// Calls f(c) for each scalar value of the text, in order.
template <typename F>
void for_each_scalar(std::string_view text, F&& f) {
  size_t pos = 0;
  while (pos < text.size()) f(next_scalar(text, pos));
}

// The sum of the advances of the text's characters.
int64_t text_width_px(std::string_view text, int32_t tile_px);

enum class TextAlign : uint8_t { Left = 0, Right = 1, Center = 2 };

struct TextOptions {
  int32_t width = 0;  // in tiles: the box for Center and for wrapping
  TextAlign align = TextAlign::Left;
  bool wrap = false;

  // Wrapping needs a box to wrap into.
  constexpr bool wraps() const { return wrap && width > 0; }

  friend constexpr bool operator==(const TextOptions&, const TextOptions&) = default;
};

// A text that is drawn and hit-tested by the same numbers (buttons and links).
struct TextDraw {
  std::string text;
  Point start;
  TextOptions options;
  Color color;
};

// Breaks the text into lines of at most `width` tiles. Words are split at the
// blank ' ' only; a word wider than the box stands alone on its line. Each line
// is a piece of the original text (the blanks inside a line stay as they were, the
// blank at a break is dropped), so callers that only walk the lines need no copy.
// Calls f(line, line_width_px) for each line and returns the number of lines (at
// least 1).
template <typename F>
int32_t for_each_wrapped_line(std::string_view text, int32_t width, int32_t tile_px, F&& f) {
  const int64_t limit = int64_t{width} * tile_px;
  auto word_end = [&](size_t from) {
    size_t end = text.find(' ', from);
    return end == std::string_view::npos ? text.size() : end;
  };
  size_t line_start = 0;
  size_t line_end = word_end(0);
  int64_t w = text_width_px(text.substr(0, line_end), tile_px);
  int32_t lines = 0;
  while (line_end < text.size()) {
    // text[line_end] is the blank before the next word.
    const size_t start = line_end + 1;
    const size_t end = word_end(start);
    const int64_t v = text_width_px(text.substr(start, end - start), tile_px);
    if (w + kGlyphAdvancePx + v <= limit) {
      w += kGlyphAdvancePx + v;
    } else {
      f(text.substr(line_start, line_end - line_start), w);
      ++lines;
      line_start = start;
      w = v;
    }
    line_end = end;
  }
  f(text.substr(line_start, line_end - line_start), w);
  return lines + 1;
}

// The lines of the text wrapped to `width` tiles; never empty.
std::vector<std::string> wrap_text(std::string_view text, int32_t width, int32_t tile_px);

// How large a text is on screen, in tiles. The back end hands one to every frame;
// layouts see only this interface.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  virtual int32_t tile_width_px() const = 0;
  // Lines: those of the wrapping when it applies, else 1.
  virtual int32_t text_height(std::string_view text, const TextOptions& options) const = 0;
  // The pixel width of the text (or its widest wrapped line) in tiles, rounded up.
  virtual int32_t text_width(std::string_view text, const TextOptions& options) const = 0;
  virtual Point text_size(std::string_view text, const TextOptions& options) const = 0;
  // The tiles that the text covers when drawn at start.
  virtual Rectangle text_rect(Point start, std::string_view text, const TextOptions& options) const = 0;
  virtual Rectangle text_rect_of_draw(const TextDraw& draw) const = 0;

 protected:
  TextMetrics() = default;
  TextMetrics(const TextMetrics&) = default;
  TextMetrics& operator=(const TextMetrics&) = default;
};

// The metrics of the embedded font, which both back ends use.
struct Metrics final : TextMetrics {
  int32_t tile_width = 21;

  Metrics() = default;
  explicit Metrics(int32_t tile_width_px) : tile_width(tile_width_px) {}

  int32_t tile_width_px() const override;
  int32_t text_height(std::string_view text, const TextOptions& options) const override;
  int32_t text_width(std::string_view text, const TextOptions& options) const override;
  Point text_size(std::string_view text, const TextOptions& options) const override;
  Rectangle text_rect(Point start, std::string_view text, const TextOptions& options) const override;
  Rectangle text_rect_of_draw(const TextDraw& draw) const override;
};

}  // namespace tarnwick

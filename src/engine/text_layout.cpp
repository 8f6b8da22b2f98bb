/*
 * Decodes UTF-8 and measures text in pixels and tiles. Each measurement comes down to next_scalar
 * and glyph_advance, and wrapped texts go through for_each_wrapped_line, so height, width and
 * wrapped lines agree on where a line breaks. Widths are summed in pixels and turned into whole
 * tiles at the end.
 */
#include "engine/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwick {

// The caller must keep pos below text.size(), as the lead byte is read unchecked. Each path moves
// pos by at least one, which ends the loop in for_each_scalar.
char32_t next_scalar(std::string_view text, size_t& pos) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t len;
  char32_t c;
  char32_t min;
  // The lead byte's high bits give the length and its low bits start the value; min is the
  // smallest value that needs this length. C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233,
  // U+00E9.
  if ((lead & 0xE0) == 0xC0) {
    len = 2, c = lead & 0x1Fu, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, c = lead & 0x0Fu, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, c = lead & 0x07u, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // The sequence is cut off by the end of the text; checking here keeps the loop below within
  // bounds.
  if (pos + len > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (size_t i = 1; i < len; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte alone, so that a valid character right after a broken sequence is
      // still decoded.
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3Fu);
  }
  // Overlong forms, surrogates and values past the last plane are not scalar values.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += len;
  return c;
}

int64_t text_width_px(std::string_view text, int32_t tile_px) {
  int64_t w = 0;
  for_each_scalar(text, [&](char32_t c) { w += glyph_advance(c, tile_px); });
  return w;
}

std::vector<std::string> wrap_text(std::string_view text, int32_t width, int32_t tile_px) {
  std::vector<std::string> lines;
  for_each_wrapped_line(text, width, tile_px, [&](std::string_view line, int64_t) { lines.emplace_back(line); });
  return lines;
}

namespace {

// The longest single line decides, since the wrapped lines stand below each other.
int64_t widest_line_px(std::string_view text, const TextOptions& options, int32_t tile_px) {
  if (!options.wraps()) return text_width_px(text, tile_px);
  int64_t widest = 0;
  for_each_wrapped_line(text, options.width, tile_px,
                        [&](std::string_view, int64_t w) { widest = std::max(widest, w); });
  return widest;
}

}  // namespace

int32_t Metrics::tile_width_px() const { return tile_width; }

int32_t Metrics::text_height(std::string_view text, const TextOptions& options) const {
  if (!options.wraps()) return 1;
  // Only the returned count is of use here, so the lines themselves are ignored.
  return for_each_wrapped_line(text, options.width, tile_width, [](std::string_view, int64_t) {});
}

int32_t Metrics::text_width(std::string_view text, const TextOptions& options) const {
  // The division is made in single precision, as the layouts were tuned with it.
  const int64_t px = std::min<int64_t>(widest_line_px(text, options, tile_width), std::numeric_limits<int32_t>::max());
  // Three printable characters are 30 pixels; with tiles of 21 that is 1.43, so 2 tiles.
  return static_cast<int32_t>(std::ceil(static_cast<float>(px) / static_cast<float>(tile_width)));
}

Point Metrics::text_size(std::string_view text, const TextOptions& options) const {
  return {text_width(text, options), text_height(text, options)};
}

Rectangle Metrics::text_rect(Point start, std::string_view text, const TextOptions& options) const {
  const int32_t f = text_width(text, options);
  // Alignment plays no part once the text wraps: the rectangle begins at start.
  if (options.wraps()) return Rectangle::from_point_and_size(start, {f, text_height(text, options)});
  int32_t x = start.x;
  switch (options.align) {
    case TextAlign::Left:
      break;
    case TextAlign::Right:
      // Here start is the last tile covered: with start.x 10 and 3 tiles, x is 8 and the text
      // takes 8, 9 and 10.
      x = start.x + 1 - f;
      break;
    case TextAlign::Center:
      // A box of 10 and a text of 3 shift x by 3, the odd tile falling to the right. Without a
      // box, or when the text is too wide for it, the text begins at start.
      if (options.width > 0 && f <= options.width) x = start.x + (options.width - f) / 2;
      break;
  }
  return Rectangle::from_point_and_size({x, start.y}, {f, 1});
}

Rectangle Metrics::text_rect_of_draw(const TextDraw& draw) const { return text_rect(draw.start, draw.text, draw.options); }

}  // namespace tarnwick

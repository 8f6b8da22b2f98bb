// Renders the game's font image: one row of 95 cells of 21 x 21 pixels for the
// characters 32 to 126, each glyph white with its coverage in the alpha channel and
// its ink inside the left 10 pixels of the cell (the text layout advances by 10).
//
//   cmake --build build/release --target tarnwick_fontgen
//   build/release/tarnwick_fontgen /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf assets/font.png
//
// The font comes from Debian's fonts-dejavu-core. The output is deterministic, so
// running it again on the same font gives the committed file byte for byte.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stb.h"

namespace {

constexpr int kCell = 21;
constexpr int kInkWidth = 10;
constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr int kCount = kLast - kFirst + 1;
constexpr int kWidth = kCell * kCount;

// The em size at which a monospaced advance still fits the 10-pixel ink box with a
// little air, and the baseline that centres ascent and descent in the cell.
constexpr float kEmPixels = 16.0f;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.ttf OUT.png\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
    return 1;
  }

  const float scale = stbtt_ScaleForMappingEmToPixels(&font, kEmPixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const float line = static_cast<float>(ascent - descent) * scale;
  const int baseline = static_cast<int>(std::lround((kCell - line) / 2.0f + static_cast<float>(ascent) * scale));

  // Every pixel is white and only the alpha carries the shape, so the linear
  // filtering at a glyph's edge fades towards the tint, never towards black.
  std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kCell * 4, 255);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
  int clipped = 0;
  for (int c = kFirst + 1; c <= kLast; ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
    // Centre the advance box inside the ink box; keep the sub-pixel rest so the
    // antialiasing stays true to the outline.
    const float pen = (static_cast<float>(kInkWidth) - static_cast<float>(advance) * scale) / 2.0f;
    const float shift = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&font, c, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) continue;
    std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shift, 0.0f, c);
    const int left = static_cast<int>(std::floor(pen)) + x0;
    const int top = baseline + y0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char a = glyph[static_cast<size_t>(y) * w + x];
        if (a == 0) continue;
        const int cx = left + x, cy = top + y;
        if (cx < 0 || cx >= kInkWidth || cy < 0 || cy >= kCell) {
          ++clipped;
          continue;
        }
        unsigned char* p = &rgba[(static_cast<size_t>(cy) * kWidth + (c - kFirst) * kCell + cx) * 4];
        p[3] = a;
      }
    }
  }
  if (clipped != 0) std::fprintf(stderr, "note: %d ink pixels fell outside their box\n", clipped);
  if (!stbi_write_png(argv[2], kWidth, kCell, 4, rgba.data(), kWidth * 4)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

// Makes the program's Windows icon from the game's own font image: the player's '@' as the
// game draws it, white on the black of the map, enlarged by whole pixels (so it keeps the
// font's look) for each size Windows asks for.
//
//   build/release/tarnwick_icongen assets/font.png assets/tarnwick.ico
//
// The output is deterministic; a test checks that the committed icon is what this makes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "stb.h"

namespace {

// The font image's layout: one row of 21 x 21 cells for the characters 32 to 126.
constexpr int kCell = 21;
constexpr int kFirst = 32;
constexpr int kGlyph = '@';
// Small sizes are bitmaps, as every Windows reads them; 256 is PNG, as Windows stores it.
constexpr std::array<int, 4> kSizes = {16, 32, 48, 256};

using Bytes = std::vector<unsigned char>;

void put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(Bytes& out, unsigned v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The glyph's coverage cut to its ink.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> alpha;
};

// One size: the ink scaled by the largest whole factor that leaves an eighth of the side
// free, centred, as grey levels over black (white drawn with its coverage).
std::vector<unsigned char> render(const Ink& ink, int size) {
  const int room = size - size / 8;
  const int factor = std::max(1, std::min(room / ink.width, room / ink.height));
  const int left = (size - ink.width * factor) / 2;
  const int top = (size - ink.height * factor) / 2;
  std::vector<unsigned char> grey(static_cast<size_t>(size * size), 0);
  for (int y = 0; y < ink.height * factor; ++y) {
    for (int x = 0; x < ink.width * factor; ++x) {
      grey[static_cast<size_t>((top + y) * size + left + x)] =
          ink.alpha[static_cast<size_t>((y / factor) * ink.width + x / factor)];
    }
  }
  return grey;
}

// A 32-bit bitmap entry: the header, BGRA rows bottom-up, then the all-opaque AND mask.
Bytes bitmap_entry(const std::vector<unsigned char>& grey, int size) {
  Bytes out;
  const unsigned side = static_cast<unsigned>(size);
  const unsigned mask_row = (side + 31) / 32 * 4;
  put32(out, 40);
  put32(out, side);
  put32(out, side * 2);  // the colour rows and the mask rows
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out, side * side * 4 + mask_row * side);
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const unsigned char v = grey[static_cast<size_t>(y * size + x)];
      out.insert(out.end(), {v, v, v, 0xFF});
    }
  }
  out.insert(out.end(), mask_row * side, 0);
  return out;
}

Bytes png_entry(const std::vector<unsigned char>& grey, int size) {
  Bytes out;
  stbi_write_png_to_func(
      [](void* context, void* data, int length) {
        auto* bytes = static_cast<Bytes*>(context);
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), begin, begin + length);
      },
      &out, size, size, 1, grey.data(), size);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.png OUT.ico\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
  if (pixels == nullptr || h < kCell || w < (kGlyph - kFirst + 1) * kCell) {
    std::fprintf(stderr, "cannot read the font image %s\n", argv[1]);
    return 1;
  }
  const int cell_x = (kGlyph - kFirst) * kCell;
  int x0 = kCell, y0 = kCell, x1 = -1, y1 = -1;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      if (pixels[(y * w + cell_x + x) * 4 + 3] != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) {
    std::fprintf(stderr, "the font image has no '@'\n");
    return 1;
  }
  Ink ink{x1 - x0 + 1, y1 - y0 + 1, {}};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) ink.alpha.push_back(pixels[(y * w + cell_x + x) * 4 + 3]);
  }
  stbi_image_free(pixels);

  std::vector<Bytes> images;
  for (int size : kSizes) {
    const auto grey = render(ink, size);
    images.push_back(size < 256 ? bitmap_entry(grey, size) : png_entry(grey, size));
  }
  Bytes ico;
  put16(ico, 0);
  put16(ico, 1);  // an icon, not a cursor
  put16(ico, static_cast<unsigned>(images.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const auto side = static_cast<unsigned char>(kSizes[i] % 256);  // 0 stands for 256
    ico.insert(ico.end(), {side, side, 0, 0});
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, static_cast<unsigned>(images[i].size()));
    put32(ico, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());

  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(ico.data(), 1, ico.size(), out) != ico.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

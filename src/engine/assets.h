#pragma once
// The resources built into the program: the two shader texts and the font image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::engine {

// Both texts are followed by a zero byte in memory, so data() can go straight to GL.
std::string_view vertex_shader_text();
std::string_view fragment_shader_text();

// The font image as PNG bytes: one row of 95 glyph cells of 21 x 21 pixels, the
// cell of character c (32 to 126) starting at x = (c - 32) * 21.
std::span<const unsigned char> font_png();

struct FontImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 8-bit RGBA, top row first
};

struct DecodedImage {
  FontImage image;
  std::string error;  // the decoder's reason; empty on success
};

DecodedImage decode_png_rgba(std::span<const unsigned char> png);

}  // namespace tarnwick::engine

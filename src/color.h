/*
 * Plain 8-bit colour values, with and without alpha, that compare channel by channel; by default a
 * Color is black and a ColorAlpha opaque black.
 */
#pragma once
#include <cstdint>
#include <string>

#include "text.h"

namespace tarnwick {

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

struct ColorAlpha {
  Color rgb;
  uint8_t alpha = 255;  // 255 opaque, 0 invisible
  friend constexpr bool operator==(ColorAlpha, ColorAlpha) = default;
};

// "Color { r: 208, g: 70, b: 72 }"
void write_debug(std::string& out, Color c);
void write_debug(std::string& out, ColorAlpha c);

}  // namespace tarnwick

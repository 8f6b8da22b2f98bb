/*
 * Hands out the shader texts and font image linked into the program, and decodes PNG bytes into
 * RGBA pixels. The accessors return views of static arrays, so callers free nothing and the views
 * stay valid throughout the run. The stb_image implementation is compiled here, so no other source
 * file may define STB_IMAGE_IMPLEMENTATION as well.
 */
#include "engine/assets.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tarnwick::assets::data {
extern const unsigned char font_png[];
extern const std::size_t font_png_size;
extern const unsigned char sprite_vert[];
extern const std::size_t sprite_vert_size;
extern const unsigned char sprite_frag[];
extern const std::size_t sprite_frag_size;
}  // namespace tarnwick::assets::data

namespace tarnwick::engine {

namespace data = tarnwick::assets::data;

std::string_view vertex_shader_text() {
  return {reinterpret_cast<const char*>(data::sprite_vert), data::sprite_vert_size};
}

std::string_view fragment_shader_text() {
  return {reinterpret_cast<const char*>(data::sprite_frag), data::sprite_frag_size};
}

std::span<const unsigned char> font_png() { return {data::font_png, data::font_png_size}; }

DecodedImage decode_png_rgba(std::span<const unsigned char> png) {
  DecodedImage out;
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    out.error = reason != nullptr ? reason : "the image could not be decoded";
    return out;
  }
  out.image.width = w;
  out.image.height = h;
  // The pixels are copied before stb's buffer is freed, and widening each factor first keeps the
  // byte count from overflowing int.
  out.image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return out;
}

}  // namespace tarnwick::engine

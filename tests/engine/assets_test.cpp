/*
 * Checks the font image and the two shader texts that the back ends draw with. The font PNG is
 * decoded once for the whole suite, and its tests read texels from that shared image: one row of
 * 95 square cells for the characters 32 to 126. Decoder errors and shader texts are tested without
 * the fixture.
 */
#include "engine/assets.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::engine {
namespace {

constexpr int kCell = 21;
// Ink may use only columns 0 to 9 of a cell. Printable text advances 10 pixels per character, so
// ink further right would run into the next glyph.
constexpr int kInk = 10;

class FontImageTest : public ::testing::Test {
 protected:
  // The fixture owns the decoded image from here until TearDownTestSuite deletes it; the tests in
  // between only read it.
  static void SetUpTestSuite() { decoded_ = new DecodedImage(decode_png_rgba(font_png())); }
  static void TearDownTestSuite() { delete decoded_; }

  static const FontImage& image() { return decoded_->image; }
  static uint8_t alpha(int x, int y) {
    // Rows follow each other without gaps, four bytes per texel with alpha last, so texel (1, 0)
    // has its alpha at byte 7.
    return image().rgba[(static_cast<size_t>(y) * static_cast<size_t>(image().width) + static_cast<size_t>(x)) * 4 + 3];
  }
  // Ink pixels of one cell, and whether any of them lies right of the ink box.
  static int ink_in_cell(int cell, bool* outside) {
    // The function only ever sets outside to true, so the caller has to reset it before each cell
    // it wants to judge separately.
    int ink = 0;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        if (alpha(cell * kCell + x, y) == 0) continue;
        ++ink;
        if (x >= kInk) *outside = true;
      }
    }
    return ink;
  }

  static DecodedImage* decoded_;
};
DecodedImage* FontImageTest::decoded_ = nullptr;

TEST_F(FontImageTest, DecodesToTheCellRow) {
  // A failed decode must stop here, with the decoder's reason shown.
  ASSERT_EQ(decoded_->error, "");
  EXPECT_EQ(image().width, 95 * kCell);
  EXPECT_EQ(image().height, kCell);
  EXPECT_EQ(image().rgba.size(), size_t{1995} * 21 * 4);
}

TEST_F(FontImageTest, EveryTexelIsWhiteSoTheTintShowsUnchanged) {
  for (size_t i = 0; i < image().rgba.size(); i += 4) {
    ASSERT_EQ(image().rgba[i], 255) << "texel " << i / 4;
    ASSERT_EQ(image().rgba[i + 1], 255) << "texel " << i / 4;
    ASSERT_EQ(image().rgba[i + 2], 255) << "texel " << i / 4;
  }
}

TEST_F(FontImageTest, BlankIsTransparentAndEveryGlyphHasInkInsideItsBox) {
  bool outside = false;
  EXPECT_EQ(ink_in_cell(0, &outside), 0);
  // The cell number is the character code minus 32: '!' is in cell 1 and '~' in cell 94. Cell 0 is
  // the space.
  for (int c = 33; c <= 126; ++c) {
    outside = false;
    EXPECT_GT(ink_in_cell(c - 32, &outside), 0) << "character " << static_cast<char>(c);
    EXPECT_FALSE(outside) << "character " << static_cast<char>(c);
  }
}

TEST_F(FontImageTest, GlyphsSitInTheirOwnCell) {
  // '@' and '_' differ in shape: the underscore has ink only at the bottom, which
  // would not hold if the cells were shifted by one.
  const int underscore = '_' - 32;
  int top_ink = 0;
  for (int y = 0; y < kCell / 2; ++y)
    for (int x = 0; x < kCell; ++x) top_ink += alpha(underscore * kCell + x, y) != 0;
  EXPECT_EQ(top_ink, 0);
  bool outside = false;
  EXPECT_GT(ink_in_cell('@' - 32, &outside), 40);
}

TEST(DecodePngTest, DamagedBytesGiveTheDecodersReason) {
  const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  DecodedImage d = decode_png_rgba(junk);
  EXPECT_NE(d.error, "");
  // On failure no half-decoded pixels may be left in the image.
  EXPECT_TRUE(d.image.rgba.empty());
}

TEST(ShaderTextTest, BothDeclareTheInterfaceTheBackEndsFeed) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> names;
  };
  const Case cases[] = {
      {vertex_shader_text(),
       {"in vec2 pos_px;", "in vec2 tile_pos_px;", "in vec4 color;", "uniform vec2 native_display_px;",
        "uniform vec2 display_px;", "uniform vec2 extra_px;", "out vec2 v_tile_pos_px;", "out vec4 v_color;"}},
      {fragment_shader_text(),
       {"uniform sampler2D tex;", "uniform vec2 texture_size_px;", "in vec2 v_tile_pos_px;", "in vec4 v_color;",
        "out vec4 out_color;"}},
  };
  for (const Case& c : cases) {
    // GLSL wants the version directive ahead of everything but blanks and comments.
    EXPECT_TRUE(c.text.starts_with("#version 150 core\n"));
    EXPECT_EQ(c.text.find('\0'), std::string_view::npos);
    // A zero must stand right behind the view so that data() also works as a C string; the check
    // above makes sure no earlier zero cuts that string short.
    EXPECT_EQ(c.text.data()[c.text.size()], '\0');
    for (std::string_view name : c.names) EXPECT_NE(c.text.find(name), std::string_view::npos) << name;
  }
}

}  // namespace
}  // namespace tarnwick::engine

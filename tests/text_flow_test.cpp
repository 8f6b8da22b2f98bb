#include "text_flow.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

// The top-left pixel of every glyph square that the display's direct list holds.
std::vector<Point> glyph_squares(const Display& d) {
  std::vector<Point> squares;
  for (const Drawcall& c : d.drawcalls()) {
    const auto& image = std::get<drawcall::Image>(c);
    EXPECT_EQ(image.color, (Color{255, 255, 255}));
    squares.push_back(image.dest_rect.top_left);
  }
  return squares;
}

TEST(TextFlowTest, StacksItemsRowByRowWithoutClipping) {
  const std::string word(30, 'w');
  const std::string three_lines = word + " " + word + " " + word;  // 300 + 10 + 300 > 420 each time
  const TextItem items[] = {
      text_item::EmptySpace{2}, text_item::Centered{"ab"},       text_item::Empty{},
      text_item::Paragraph{three_lines}, text_item::Diagram{"c"},
  };
  Display d({47, 30}, {15, 15});
  d.clear();
  const Metrics metrics;
  // Twenty columns from column 2; the rectangle ends on row 5, the flow does not.
  render_text_flow(items, {{2, 1}, {21, 5}}, metrics, d);

  std::vector<Point> expected = {{42 + 200, 63}, {42 + 210, 63}};  // centred on row 1 + 2
  for (int32_t line = 0; line < 3; ++line) {
    for (int32_t i = 0; i < 30; ++i) expected.push_back({42 + 10 * i, (5 + line) * 21});
  }
  expected.push_back({42 + 205, 8 * 21});  // below the three paragraph rows
  EXPECT_EQ(glyph_squares(d), expected);
}

TEST(TextFlowTest, RowsPerItem) {
  const Metrics metrics;
  struct Case {
    TextItem item;
    int32_t width;
    int32_t rows;
  };
  const Case cases[] = {
      {text_item::Centered{"a very long line that cannot fit in two columns"}, 2, 1},
      {text_item::Diagram{"x"}, 20, 1},
      {text_item::Empty{}, 20, 1},
      {text_item::EmptySpace{3}, 20, 3},
      {text_item::EmptySpace{0}, 20, 0},
      {text_item::Paragraph{"abcd efgh"}, 4, 2},
      {text_item::Paragraph{"abcd efgh"}, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(text_item_rows(c.item, c.width, metrics), c.rows) << c.item.index();
}

}  // namespace
}  // namespace tarnwick

#include <gtest/gtest.h>

#include <variant>

#include "engine/text_layout.h"
#include "windows/main_menu.h"

namespace tarnwick {
namespace {

// The credit and the epigraph are free text: they must stay inside the menu's
// box in both menus, the credit on one row of the 20-column flow.
TEST(MainMenuWordsTest, CreditAndEpigraphFitTheMenu) {
  const Metrics metrics;
  for (const bool game_over : {false, true}) {
    const MenuLayout layout = main_menu_layout({47, 30}, game_over, {0, 0}, metrics);
    const int32_t width = layout.flow_rect.bottom_right.x - layout.flow_rect.top_left.x + 1;
    const auto items = layout.items();
    const auto& credit = std::get<text_item::Centered>(items[2]);
    EXPECT_LE(metrics.text_width(credit.text, {}), width) << credit.text;
    int32_t rows = 0;
    for (const TextItem& item : items) rows += text_item_rows(item, width, metrics);
    EXPECT_LE(layout.flow_rect.top_left.y + rows - 1, layout.inner_rect.bottom_right.y) << game_over;
    ASSERT_TRUE(std::holds_alternative<text_item::Paragraph>(items.back()));
    ASSERT_TRUE(std::holds_alternative<text_item::Paragraph>(items[items.size() - 2]));
    EXPECT_TRUE(std::get<text_item::Paragraph>(items[items.size() - 2]).text.starts_with('"'));
  }
}

}  // namespace
}  // namespace tarnwick

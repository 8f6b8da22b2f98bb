/*
 * Builds the main menu as one text flow and finds the entry under the mouse. main_menu_layout
 * appends header, entries and footer to the layout's fixed storage and works out the entries' rows
 * as it goes; draw_main_menu then paints that layout. The hit test and the drawing agree only
 * while the computed rows match the rows that the flow really uses.
 */
#include "windows/main_menu.h"

#include "state.h"
#include "windows/style.h"

namespace tarnwick {

namespace {

// Used both to measure the header and to size the flow; two different widths could wrap the header
// differently and put the hit rows out of step with the text.
constexpr int32_t kFlowWidth = 20;

struct Entry {
  MenuItem item;
  std::string_view label;
};

// Array order is screen order. A further entry here takes two more item slots, so
// MenuLayout::kMaxItems has to grow with it.
constexpr Entry kRunningEntries[] = {
    {MenuItem::Resume, "[R]esume"},       {MenuItem::NewGame, "[N]ew Game"},
    {MenuItem::Load, "[L]oad game"},      {MenuItem::Help, "[H]elp"},
    {MenuItem::Fullscreen, "[F]ullscreen"}, {MenuItem::SaveAndQuit, "[S]ave and Quit"},
};

constexpr Entry kGameOverEntries[] = {
    {MenuItem::NewGame, "[N]ew Game"}, {MenuItem::Load, "[L]oad game"},     {MenuItem::Help, "[H]elp"},
    {MenuItem::Fullscreen, "[F]ullscreen"}, {MenuItem::Quit, "[Q]uit"},
};

constexpr TextItem kHeader[] = {
    text_item::EmptySpace{2},
    text_item::Centered{"Tarnwick"},
    text_item::Centered{"made by the Tarnwick developers"},
    text_item::EmptySpace{2},
};

constexpr TextItem kFooter[] = {
    text_item::EmptySpace{3},
    text_item::Paragraph{"\"Nobody walks out of the woods in one night; you walk out one morning at a time.\""},
    text_item::Paragraph{"-- carved on a bench in Tarnwick"},
};

}  // namespace

MenuLayout main_menu_layout(Point display_size, bool game_over, Point mouse_tile, const TextMetrics& metrics) {
  const int32_t w = display_size.x;
  const int32_t h = display_size.y;
  // On a display 80 wide x0 is 29, and the flow covers columns 29 to 48.
  const int32_t x0 = (w - 22) / 2;
  const std::span<const Entry> entries = game_over ? std::span<const Entry>(kGameOverEntries)
                                                   : std::span<const Entry>(kRunningEntries);
  MenuLayout layout;
  // Appends without checking against kMaxItems; the longest menu, 4 + 12 + 3 items, fills the
  // storage exactly.
  const auto add = [&](const TextItem& item) { layout.item_storage[layout.item_count++] = item; };

  int32_t header_height = 0;
  for (const TextItem& item : kHeader) {
    add(item);
    header_height += text_item_rows(item, kFlowWidth, metrics);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    add(text_item::Centered{entries[k].label});
    add(text_item::Empty{});
    // An entry and the Empty below it take two rows. With a header 6 rows high, the third entry (k
    // = 2) is on row 10; the blank row 11 hits nothing.
    const int32_t row = header_height + 2 * static_cast<int32_t>(k);
    if (mouse_tile.y == row && mouse_tile.x >= x0 && mouse_tile.x <= x0 + kFlowWidth - 1) {
      layout.under_mouse = entries[k].item;
      layout.highlight = Rectangle{{x0, row}, {x0 + kFlowWidth - 1, row}};
    }
  }
  for (const TextItem& item : kFooter) add(item);

  // The corners are inclusive, hence the - 1; the inner area lies one tile further in and leaves a
  // frame.
  layout.window_rect = {{0, 0}, {w - 1, h - 1}};
  layout.inner_rect = {{1, 1}, {w - 2, h - 2}};
  // The flow is not clipped at its last row; the footer runs on below it.
  layout.flow_rect = {{x0, 0}, {x0 + kFlowWidth - 1, 14}};
  return layout;
}

MenuLayout main_menu_layout(const State& state, const TextMetrics& metrics) {
  return main_menu_layout(state.display_size, state.game_over, state.mouse.tile_pos, metrics);
}

void draw_main_menu(const MenuLayout& layout, const TextMetrics& metrics, Display& display) {
  display.draw_rectangle(layout.window_rect, style::kWindow);
  display.draw_rectangle(layout.inner_rect, style::kInner);
  // Drawn before the flow so that the entry's text stays visible on top of it.
  if (layout.highlight) display.draw_rectangle(*layout.highlight, style::kHighlight);
  render_text_flow(layout.items(), layout.flow_rect, metrics, display);
}

}  // namespace tarnwick

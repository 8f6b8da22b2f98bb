/*
 * Pages through the help texts, lays out the window for a given display and mouse tile, and draws
 * it. help_layout builds the page links and records which one the mouse is over; render_help then
 * draws from that layout without testing the mouse again. The overloads taking a State only pick
 * out its fields and pass them on.
 */
#include "windows/help.h"

#include <fmt/format.h>

#include "state.h"
#include "windows/help_pages.h"
#include "windows/style.h"

namespace tarnwick {

namespace {

// The page's number indexes both kTitles and kPages without a bounds check, so it must be below
// kHelpPageCount.
size_t page_index(HelpPage page) { return static_cast<size_t>(page); }

}  // namespace

std::string_view help_page_title(HelpPage page) { return help_pages::kTitles[page_index(page)]; }

void write_display(std::string& out, HelpPage page) { out += help_page_title(page); }

// Adding one relies on the HelpPage values being consecutive and on Legend being the last.
HelpPage next_help_page(HelpPage page) {
  return page == HelpPage::Legend ? page : static_cast<HelpPage>(static_cast<uint32_t>(page) + 1);
}

HelpPage prev_help_page(HelpPage page) {
  return page == HelpPage::Intro ? page : static_cast<HelpPage>(static_cast<uint32_t>(page) - 1);
}

std::span<const TextItem> help_page_items(HelpPage page) { return help_pages::kPages[page_index(page)]; }

HelpLayout help_layout(HelpPage page, Point display_size, Point mouse_tile, const TextMetrics& metrics) {
  const int32_t w = display_size.x;
  const int32_t h = display_size.y;
  HelpLayout layout;
  // Two tiles stay free around the window: on an 80 by 60 display it starts at (2, 2) and is 76 by
  // 56.
  layout.window_rect = Rectangle::from_point_and_size({2, 2}, {w - 4, h - 4});
  layout.flow_rect = {{4, 2}, {w - 5, h - 4}};
  // Measures the link as it will be drawn, so the highlight and the hit area are the same
  // rectangle.
  const auto test = [&](const TextDraw& link, HelpAction action) {
    const Rectangle rect = metrics.text_rect_of_draw(link);
    if (!rect.contains(mouse_tile)) return;
    layout.under_mouse = action;
    layout.highlight = rect;
  };
  // The end pages are skipped here because next_help_page would return Legend itself and the link
  // would lead nowhere.
  if (page != HelpPage::Legend) {
    layout.next_link = TextDraw{fmt::format("[->] {}", help_page_title(next_help_page(page))),
                                {w - 5, h - 4},
                                {.width = 0, .align = TextAlign::Right, .wrap = false},
                                style::kText};
    test(*layout.next_link, HelpAction::NextPage);
  }
  if (page != HelpPage::Intro) {
    layout.prev_link = TextDraw{fmt::format("{} [<-]", help_page_title(prev_help_page(page))),
                                {4, h - 4},
                                {.width = 0, .align = TextAlign::Left, .wrap = false},
                                style::kText};
    test(*layout.prev_link, HelpAction::PrevPage);
  }
  return layout;
}

HelpLayout help_layout(const State& state, const TextMetrics& metrics) {
  return help_layout(state.help_page, state.display_size, state.mouse.tile_pos, metrics);
}

void render_help(HelpPage page, const HelpLayout& layout, const TextMetrics& metrics, Display& display) {
  display.draw_rectangle(layout.window_rect, style::kWindow);
  const Rectangle& frame = layout.window_rect;
  // Filling one tile further in leaves a frame one tile wide in the window colour.
  display.draw_rectangle({frame.top_left + Point{1, 1}, frame.bottom_right - Point{1, 1}}, style::kInner);
  render_text_flow(help_page_items(page), layout.flow_rect, metrics, display);
  // The highlight has to come before the links, or it would paint over their text.
  if (layout.highlight) display.draw_rectangle(*layout.highlight, style::kHighlight);
  for (const auto* link : {&layout.next_link, &layout.prev_link}) {
    if (*link) display.draw_text((*link)->start, (*link)->text, (*link)->color, (*link)->options);
  }
}

void render_help(const State& state, const TextMetrics& metrics, Display& display) {
  render_help(state.help_page, help_layout(state, metrics), metrics, display);
}

}  // namespace tarnwick

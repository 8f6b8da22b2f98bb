#pragma once
// The help window: six pages of text with links to the next and previous page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "text_flow.h"
#include "window_stack.h"

namespace tarnwick {

struct State;

// The page's title, as its link and its top row show it.
std::string_view help_page_title(HelpPage page);
void write_display(std::string& out, HelpPage page);

// Paging stops at either end.
HelpPage next_help_page(HelpPage page);
HelpPage prev_help_page(HelpPage page);

// The page's flow, its title first.
std::span<const TextItem> help_page_items(HelpPage page);

enum class HelpAction : uint8_t { NextPage = 0, PrevPage = 1 };

struct HelpLayout {
  std::optional<TextDraw> next_link;  // absent on the last page
  std::optional<TextDraw> prev_link;  // absent on the first page
  std::optional<Rectangle> highlight;
  Rectangle window_rect;
  Rectangle flow_rect;
  std::optional<HelpAction> under_mouse;
};

HelpLayout help_layout(HelpPage page, Point display_size, Point mouse_tile, const TextMetrics& metrics);
HelpLayout help_layout(const State& state, const TextMetrics& metrics);

void render_help(const State& state, const TextMetrics& metrics, Display& display);
void render_help(HelpPage page, const HelpLayout& layout, const TextMetrics& metrics, Display& display);

}  // namespace tarnwick

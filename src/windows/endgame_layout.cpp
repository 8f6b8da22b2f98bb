#include "windows/endgame_layout.h"

#include "windows/style.h"

namespace tarnwick {

EndgameLayout endgame_layout(int32_t display_width, int32_t mouse_x, int32_t mouse_y, const TextMetrics& metrics) {
  const int32_t a = (display_width - 39) / 2;
  const Point mouse{mouse_x, mouse_y};
  EndgameLayout layout{
      .new_game_button = {"[N]ew Game", {a + 1, 24}, {0, TextAlign::Left, false}, style::kText},
      .help_button = {"[?] Help", {a + 1, 24}, {37, TextAlign::Center, false}, style::kText},
      .menu_button = {"[Esc] Main Menu", {a + 37, 24}, {0, TextAlign::Right, false}, style::kText},
      .window_rect = {{a, 7}, {a + 38, 25}},
      .inner_rect = {{a + 1, 8}, {a + 37, 24}},
      .highlight = std::nullopt,
      .under_mouse = std::nullopt,
  };
  // A later hit replaces an earlier one.
  const auto hit = [&](const Rectangle& rect, EndgameAction action) {
    if (!rect.contains(mouse)) return;
    layout.highlight = rect;
    layout.under_mouse = action;
  };
  hit(metrics.text_rect_of_draw(layout.new_game_button), EndgameAction::NewGame);
  Rectangle help = metrics.text_rect_of_draw(layout.help_button);
  // Centred by pixels, the drawn label reaches into the column after its measured
  // tiles; the hit area takes that column too.
  help.bottom_right.x += 1;
  hit(help, EndgameAction::Help);
  hit(metrics.text_rect_of_draw(layout.menu_button), EndgameAction::MainMenu);
  return layout;
}

void draw_endgame_window(const EndgameLayout& layout, std::span<const TextItem> text, const TextMetrics& metrics,
                         Display& display) {
  // The end screen has no coloured frame.
  display.draw_rectangle(layout.window_rect, style::kInner);
  render_text_flow(text, layout.inner_rect, metrics, display);
  if (layout.highlight) display.draw_rectangle(*layout.highlight, style::kHighlight);
  for (const TextDraw* button : {&layout.new_game_button, &layout.help_button, &layout.menu_button}) {
    display.draw_text(button->start, button->text, button->color, button->options);
  }
}

}  // namespace tarnwick

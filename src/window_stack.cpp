/*
 * Keeps the stack of open windows and writes windows and help pages as debug text. The name tables
 * are indexed by enumerator value, so their order must follow the enums.
 */
#include "window_stack.h"

#include <array>
#include <string_view>

#include "check.h"

namespace tarnwick {

void write_debug(std::string& out, HelpPage page) {
  static constexpr std::array<std::string_view, kHelpPageCount> kNames = {
      "Intro", "NumpadControls", "ArrowControls", "ViKeys", "HowToPlay", "Legend",
  };
  out += kNames[static_cast<uint32_t>(page)];
}

Window Window::of_kind(Kind kind) {
  // A message window needs its text, which a bare kind can't carry.
  TW_ASSERT(kind != Kind::Message, "kind != Window::Message");
  return Window(kind);
}

void write_debug(std::string& out, const Window& window) {
  static constexpr std::array<std::string_view, Window::kKindCount> kNames = {
      "MainMenu", "Game", "Help", "Endgame", "Message",
  };
  out += kNames[static_cast<uint32_t>(window.kind())];
  if (window.is(Window::Kind::Message)) fmt::format_to(std::back_inserter(out), "({:?})", window.text());
}

const Window& Windows::top() const {
  TW_ASSERT(!stack.empty(), "!stack.empty()");
  return stack.back();
}

// The last window stays, so popping never empties the stack, which top() relies on.
void Windows::pop() {
  if (stack.size() >= 2) stack.pop_back();
}

void write_debug(std::string& out, const Windows& windows) {
  RecordText(out, "Windows").field("stack", windows.stack).finish();
}

}  // namespace tarnwick

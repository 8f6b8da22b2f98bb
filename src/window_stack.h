#pragma once
// The stack of windows that make up the screen, and the user-interface state that
// goes with it. Every number here reaches the save file.
#include <cstdint>
#include <string>
#include <vector>

#include "text.h"

namespace tarnwick {

enum class HelpPage : uint32_t {
  Intro = 0,
  NumpadControls = 1,
  ArrowControls = 2,
  ViKeys = 3,
  HowToPlay = 4,
  Legend = 5,
};
inline constexpr uint32_t kHelpPageCount = 6;

void write_debug(std::string& out, HelpPage page);

// One window of the stack. Only a message window carries anything: its text.
class Window {
 public:
  enum class Kind : uint32_t {
    MainMenu = 0,
    Game = 1,
    Help = 2,
    Endgame = 3,
    Message = 4,
  };
  static constexpr uint32_t kKindCount = 5;

  static Window main_menu() { return Window(Kind::MainMenu); }
  static Window game() { return Window(Kind::Game); }
  static Window help() { return Window(Kind::Help); }
  static Window endgame() { return Window(Kind::Endgame); }
  static Window message(std::string text) { return Window(Kind::Message, std::move(text)); }
  // A window without text; a message window needs `message`.
  static Window of_kind(Kind kind);

  Kind kind() const { return kind_; }
  bool is(Kind kind) const { return kind_ == kind; }
  // The message text; empty for the other kinds.
  const std::string& text() const { return text_; }

  friend bool operator==(const Window&, const Window&) = default;

 private:
  explicit Window(Kind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}

  Kind kind_;
  std::string text_;
};

// "Game", "Message(\"Error: could not save the game.\")"
void write_debug(std::string& out, const Window& window);

// Bottom first; the last window is on top and gets the input. The game never pops
// the last one, so a running game always has a window.
struct Windows {
  std::vector<Window> stack;

  const Window& top() const;
  void push(Window window) { stack.push_back(std::move(window)); }
  // Removes the top window unless it is the last one.
  void pop();

  friend bool operator==(const Windows&, const Windows&) = default;
};

void write_debug(std::string& out, const Windows& windows);

}  // namespace tarnwick

// The program: loggers, command line, the first game, then the window back end that
// runs it until the player quits or closes the window.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <variant>

#include "command_line.h"
#include "engine/frame.h"
#include "engine/sdl/main_loop.h"
#include "exit_status.h"
#include "log.h"
#include "log_sinks.h"
#include "new_game.h"
#include "platform.h"
#include "state.h"
#ifdef TARNWICK_OPENGL_BACKEND
#include "engine/opengl/main_loop.h"
#endif

namespace tarnwick {
namespace {

// The sides must be equal: new_game_with_seed asserts a square world.
constexpr Point kWorldSize{kWorldSide, kWorldSide};
// new_game_with_seed asserts the same equality at run time; here a mismatch already stops the
// build.
static_assert(engine::kDisplayTiles == Point{kMapSize + kPanelWidth, kMapSize});

void run_sdl(State state) {
  TW_INFO(program, "Using the sdl backend");
  // The State moves to the heap and the main loop takes over its ownership, so nothing here may
  // use it afterwards.
  engine::sdl::main_loop(std::make_unique<State>(std::move(state)));
}

void run_opengl(State state) {
  TW_INFO(program, "Using the native OpenGL backend");
#ifdef TARNWICK_OPENGL_BACKEND
  engine::opengl::main_loop(std::make_unique<State>(std::move(state)));
#else
  (void)state;
  exit_with_message("The native OpenGL backend is not part of this build; use --sdl.");
#endif
}

// The parser sends whoever typed a bad option to --help. A player who started the game
// from Explorer or a shortcut, the only one who sees this in a box, has nowhere to
// type it: the box says where the options are listed instead.
std::string usage_error_for_a_box(std::string_view error) {
  constexpr std::string_view kHelpHint = "Run with --help for more information.";
  std::string text(error);
  if (const size_t hint = text.rfind(kHelpHint); hint != std::string::npos) text.erase(hint);
  while (text.ends_with('\n')) text.pop_back();
  return text + "\n\nThe options are listed in README.txt beside the game, and by tarnwick-console --help in a "
                "console opened in the game's folder.";
}

int run(int argc, char** argv) {
  platform::start_desktop_program();
  log::install_loggers("tarnwick.log");

  // The arguments are UTF-8 on every platform: file names in them may hold any letter.
  const std::vector<std::string> arguments = platform::utf8_arguments(argc, argv);
  std::vector<const char*> argument_texts;
  for (const std::string& a : arguments) argument_texts.push_back(a.c_str());
  ParsedCommandLine parsed = parse_command_line(static_cast<int>(argument_texts.size()), argument_texts.data());
  if (!parsed.args) {
    std::fputs(parsed.out.c_str(), platform::standard_output());
    std::fputs(parsed.err.c_str(), platform::standard_error());
    if (parsed.exit_status != 0) {
      platform::show_stop_message(usage_error_for_a_box(parsed.err));
    } else {
      platform::show_answer(parsed.out);
    }
    return parsed.exit_status;
  }
  const CommandLine& args = *parsed.args;
  ReplayOptions replay = check_replay_options(args);
  if (!replay.error.empty()) exit_for_command_line(replay.error);

  std::optional<std::filesystem::path> replay_log;
  if (replay.replay_log) replay_log = platform::path_from_utf8(*replay.replay_log);
  auto made = new_game(kWorldSize, kMapSize, kPanelWidth, engine::kDisplayTiles, args.exit_after, replay_log,
                       args.invincible);
  if (const auto* error = std::get_if<ReplayLogError>(&made)) exit_with_message(error->message());
  State& state = std::get<State>(made);

  switch (choose_backend(args)) {
    case Backend::Remote:
      TW_ERROR(program, "The \"remote\" feature was not compiled in.");
      return 0;
    case Backend::Sdl:
      run_sdl(std::move(state));
      return 0;
    case Backend::Opengl:
      run_opengl(std::move(state));
      return 0;
  }
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) { return tarnwick::run(argc, argv); }

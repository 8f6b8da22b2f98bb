#include "command_line.h"

#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

namespace tarnwick {
namespace {

constexpr std::string_view kInvalidUtf8 = "unexpected invalid UTF-8 code point";

// Whether the parser would read `word` as one of the program's own options, in any of
// its forms ("--remote", "--remote=1", "-h", "-hV").
bool names_own_option(const CLI::App& app, const std::string& word) {
  std::string name, rest;
  if (CLI::detail::split_long(word, name, rest)) return app.get_option_no_throw("--" + name) != nullptr;
  if (CLI::detail::split_short(word, name, rest)) return app.get_option_no_throw("-" + name) != nullptr;
  return false;
}

// The parser takes whatever follows an option as its value, so "--replay-file --remote"
// would record to a file named "--remote" and open a window. A following option of our
// own means the value is missing, and stops the run as if nothing had followed.
void reject_option_as_value(const CLI::App& app, const CLI::Option& option, int argc, const char* const* argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") return;
    if (option.check_name(word) && names_own_option(app, argv[i + 1])) {
      throw CLI::ArgumentMismatch::TypedAtLeast(option.get_name(), 1, option.get_type_name());
    }
  }
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine args;
  CLI::App app{"Roguelike game about addiction", "Tarnwick"};
  app.footer("Written by the Tarnwick developers.");
  app.set_version_flag("-V,--version", std::string("Tarnwick ") + TARNWICK_VERSION);

  // Every argument may be given once: a repeat is an error, not "the last one wins";
  // and a flag takes no value ("--exit-after=3" is an error too).
  const auto once = CLI::MultiOptionPolicy::Throw;
  auto flag = [&](CLI::App* owner, const char* name, bool& value, const char* help) {
    owner->add_flag(name, value, help)->multi_option_policy(once)->disable_flag_override();
  };
  std::string replay, replay_file;
  CLI::Option* replay_opt =
      app.add_option("replay", replay, "Replay this file instead of starting and playing a new game")
          ->type_name("FILE")
          ->multi_option_policy(once);
  flag(&app, "--replay-full-speed", args.replay_full_speed,
       "Don't slow the replay down (useful for getting accurate measurements)");
  CLI::Option* replay_file_opt = app.add_option("--replay-file", replay_file, "Path where to store the replay log.")
                                     ->type_name("FILE")
                                     ->multi_option_policy(once);
  flag(&app, "--exit-after", args.exit_after, "Exit after the game or replay has finished");
  flag(&app, "--invincible", args.invincible, "Makes the player character invincible. They do not die.");

  CLI::Option_group* graphics = app.add_option_group("graphics");
  flag(graphics, "--opengl", args.opengl, "Use the native OpenGL rendering backend");
  flag(graphics, "--sdl", args.sdl, "Use the SDL2 rendering backend");
  flag(graphics, "--remote", args.remote, "Don't create a game window. The input and output is controled via ZeroMQ.");
  graphics->require_option(0, 1);

  ParsedCommandLine result;
  try {
    reject_option_as_value(app, *replay_file_opt, argc, argv);
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    const int code = app.exit(e, out, err);
    result.out = out.str();
    result.err = err.str();
    result.exit_status = code == 0 ? 0 : 1;
    return result;
  }
  if (replay_opt->count() > 0) args.replay = replay;
  if (replay_file_opt->count() > 0) args.replay_file = replay_file;
  result.args = std::move(args);
  return result;
}

ReplayOptions check_replay_options(const CommandLine& args) {
  ReplayOptions out;
  if (args.replay) {
    if (!is_valid_utf8(*args.replay)) {
      out.error = kInvalidUtf8;
    } else if (args.replay_file) {
      out.error = "The `replay-file` option can only be used during regular game, not replay.";
    }
    // A replay is accepted but not played back: the game starts as a new one and
    // records nothing.
    return out;
  }
  if (args.replay_full_speed) {
    out.error = "The `full-replay-speed` option can only be used if the replay log is passed.";
  } else if (args.replay_file) {
    if (is_valid_utf8(*args.replay_file)) {
      out.replay_log = args.replay_file;
    } else {
      out.error = kInvalidUtf8;
    }
  }
  return out;
}

Backend choose_backend(const CommandLine& args) {
  if (args.remote) return Backend::Remote;
  if (args.sdl) return Backend::Sdl;
  if (args.opengl) return Backend::Opengl;
  return Backend::Sdl;
}

bool is_valid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace tarnwick

#pragma once
// The program's whole configuration: its command line, checked before any game or
// window exists.
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

struct CommandLine {
  std::optional<std::string> replay;
  bool replay_full_speed = false;
  std::optional<std::string> replay_file;
  bool exit_after = false;
  bool invincible = false;
  bool opengl = false;
  bool sdl = false;
  bool remote = false;
};

// Either the parsed command line, or the end of the run: help and version texts for
// standard output with status 0, or the usage error for standard error with status 1.
struct ParsedCommandLine {
  std::optional<CommandLine> args;
  int exit_status = 0;
  std::string out;
  std::string err;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The replay options checked against each other. On success `replay_log` is the path
// where this game's replay log goes (none: no log); otherwise `error` says why the
// program stops.
struct ReplayOptions {
  std::optional<std::string> replay_log;
  std::string error;
};

ReplayOptions check_replay_options(const CommandLine& args);

enum class Backend { Remote, Sdl, Opengl };

// remote wins over sdl, sdl over opengl; with no choice the SDL2 back end runs.
Backend choose_backend(const CommandLine& args);

bool is_valid_utf8(std::string_view text);

}  // namespace tarnwick

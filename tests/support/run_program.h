#pragma once
// Runs a built program the way a user's shell would, for the tests that check what
// it prints and leaves behind: its arguments, its working folder, its environment,
// and its standard output and error caught whole.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::test_support {

struct ProgramRun {
  // The exit status; 128 + the signal for a program a signal ended; -1 when it
  // could not be started. Every run the tests make ends at once: one still running
  // after a minute went on into a game that nobody sees, and is killed (status 137)
  // so that it fails instead of hanging the tests.
  int status = -1;
  std::string out, err;
};

struct ProgramStart {
  // Arguments after the program's own name. UTF-8; on Windows a lone surrogate may
  // be given as the three bytes of its number, which is how the program reads it.
  std::vector<std::string> args;
  // Where the program runs; its output is caught in two files here for the run.
  std::filesystem::path folder;
  // This process's environment, without these variables and with these "NAME=value";
  // or, not inherited, nothing but the latter.
  std::vector<std::string> without;
  std::vector<std::string> extra;
  bool inherit_environment = true;
};

ProgramRun run_program(const std::filesystem::path& program, const ProgramStart& start);

// The program of that name that the build put next to the tests' own executable.
std::filesystem::path built_program(std::string_view name);

}  // namespace tarnwick::test_support

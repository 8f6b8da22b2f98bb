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
  // could not be started.
  int status = -1;
  std::string out, err;
  // Windows: the text of each message box the program showed; the run answered it
  // with OK, as a player would, so that the program could end.
  std::vector<std::string> boxes;
  // Windows: the programs the run started, this one included; every one of them has
  // ended when the run returns.
  int processes = 0;
};

struct ProgramStart {
  // Arguments after the program's own name. UTF-8; on Windows a lone surrogate may
  // be given as the three bytes of its number, which is how the program reads it.
  std::vector<std::string> args;
  // Where the program runs; its output is caught in two files here for the run.
  std::filesystem::path folder;
  // This process's environment, without these variables and with these "NAME=value".
  std::vector<std::string> without;
  std::vector<std::string> extra;
  // Start from no environment at all instead of this process's.
  bool empty_environment = false;
  // Windows: as Explorer starts a program, with no standard streams and no console to
  // attach to (this process gives its own up for good); `out` and `err` stay empty.
  bool no_standard_streams = false;
  // Windows: with its streams, but without a console, neither this process's nor one of
  // its own, as a service or a scheduled task starts a program.
  bool no_console = false;
};

// Every program run here ends at once; one still running after a minute went on into
// a game that nobody sees, and is ended, so that its test fails instead of hanging. On
// Windows so is every program it started, and at once one that starts itself without end.
ProgramRun run_program(const std::filesystem::path& program, const ProgramStart& start);

// Windows: whether this session has a desktop to show windows and message boxes on
// (under wine an X display). Elsewhere false.
bool desktop_available();

// The last record of a log file the program wrote, all its lines, without its time and
// its final line break ("[ERROR] why it stopped"); empty when the file holds none.
std::string last_record(const std::filesystem::path& log);

// The program of that name that the build put next to the tests' own executable.
std::filesystem::path built_program(std::string_view name);

}  // namespace tarnwick::test_support

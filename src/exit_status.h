#pragma once
// Orderly stops before the game runs: a message on standard error (and in a message
// box for whoever started the program without a console) and a failure status, not
// a crash. What was already made goes away with the process.
#include <string_view>

namespace tarnwick {

inline constexpr int kStartFailure = 1;

// A set-up that failed (no display, a driver that cannot draw the game, a file that
// cannot be made): the reason goes into the log file first, which may be all that a
// player asked for it has to send.
[[noreturn]] void exit_with_message(std::string_view message, int status = kStartFailure);

// The command line's own checks: the player who typed it reads the answer there, and
// the log stays empty.
[[noreturn]] void exit_for_command_line(std::string_view message);

// Says why the program is about to stop, as exit_with_message does: into the log file,
// on standard error, and in a message box of `box` when standard error reaches nobody.
void tell_stop(std::string_view message, std::string_view box);

}  // namespace tarnwick

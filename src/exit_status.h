#pragma once
// Orderly stops before the game runs: a message on standard error (and in a message
// box for whoever started the program without a console) and a failure status, not
// a crash. What was already made goes away with the process.
#include <string_view>

namespace tarnwick {

inline constexpr int kStartFailure = 1;

[[noreturn]] void exit_with_message(std::string_view message, int status = kStartFailure);

}  // namespace tarnwick

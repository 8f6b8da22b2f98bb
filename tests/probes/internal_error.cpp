// A program that starts as the game does (its platform set-up and its loggers) and
// then meets a broken invariant: the tests watch how such a stop reaches a player.
#include "check.h"
#include "log_sinks.h"
#include "platform.h"

int main() {
  tarnwick::platform::start_desktop_program();
  tarnwick::log::install_loggers("tarnwick.log");
  tarnwick::panic("internal error: entered unreachable code");
}

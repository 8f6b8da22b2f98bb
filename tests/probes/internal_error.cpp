// A program that starts as the game does (its platform set-up and its loggers) and
// then meets a broken invariant: the tests watch how such a stop reaches a player.
#include <cstdio>
#include <cstdlib>

#include "check.h"
#include "log_sinks.h"
#include "platform.h"

int main() {
  tarnwick::platform::start_desktop_program();
  tarnwick::log::install_loggers("tarnwick.log");
#ifdef _WIN32
  // Where the C runtime's abort puts its own message: in a GUI program its default is
  // a box of its own after the program's. Wine never shows that box, so the tests
  // read the setting here.
  std::fprintf(tarnwick::platform::standard_output(), "C runtime error mode: %d\n",
               _set_error_mode(_REPORT_ERRMODE));
#endif
  tarnwick::panic("internal error: entered unreachable code");
}

#include "check.h"

#include <cstdlib>

#include <string>

#include "exit_status.h"
#include "log.h"

namespace tarnwick {

void panic(std::string_view message) {
  // A player who started the program without a console sees the stop too, and where
  // its record is: the log may hold the only record of the stop.
  const std::string& log_file = log::file_place();
  tell_stop(message, log_file.empty() ? std::string(message)
                                      : fmt::format("{}\n\nThe log of this run is {}", message, log_file));
  std::abort();
}

void panic_unequal(std::string_view left, std::string_view right) {
  panic(fmt::format("assertion failed: `(left == right)`\n  left: `{}`,\n right: `{}`", left, right));
}

}  // namespace tarnwick

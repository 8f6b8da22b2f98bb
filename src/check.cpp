#include "check.h"

#include <cstdio>
#include <cstdlib>

#include <string>

#include "log.h"
#include "platform.h"

namespace tarnwick {

void panic(std::string_view message) {
  // The log may hold the only record of the stop when nobody watches the console.
  log::flush_with_error(message);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  // A player who started the program without a console sees the stop too, and where
  // its record is.
  const std::string& log_file = log::file_place();
  platform::show_stop_message(log_file.empty() ? std::string(message)
                                               : fmt::format("{}\n\nThe log of this run is {}", message, log_file));
  std::abort();
}

void panic_unequal(std::string_view left, std::string_view right) {
  panic(fmt::format("assertion failed: `(left == right)`\n  left: `{}`,\n right: `{}`", left, right));
}

}  // namespace tarnwick

#include "check.h"

#include <cstdio>
#include <cstdlib>

#include <string>

#include "log.h"

namespace tarnwick {

void panic(std::string_view message) {
  // The log may hold the only record of the stop when nobody watches the console.
  log::flush_with_error(message);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

void panic_unequal(std::string_view left, std::string_view right) {
  panic(fmt::format("assertion failed: `(left == right)`\n  left: `{}`,\n right: `{}`", left, right));
}

}  // namespace tarnwick

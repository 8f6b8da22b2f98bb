#include "exit_status.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick {

void exit_with_message(std::string_view message, int status) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::exit(status);
}

}  // namespace tarnwick

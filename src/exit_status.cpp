/*
 * Prints and flushes the message, shows it through the platform, then exits without unwinding the
 * callers' stack.
 */
#include "exit_status.h"

#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace tarnwick {

void exit_with_message(std::string_view message, int status) {
  // The precision bounds the text, which need not end in a zero byte.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  platform::show_stop_message(message);
  std::exit(status);
}

}  // namespace tarnwick

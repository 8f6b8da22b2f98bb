#include "exit_status.h"

#include <cstdio>
#include <cstdlib>

#include "log.h"
#include "platform.h"

namespace tarnwick {
namespace {

void tell_unlogged(std::string_view message, std::string_view box) {
  std::FILE* err = platform::standard_error();
  std::fprintf(err, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(err);
  platform::show_stop_message(box);
}

}  // namespace

void tell_stop(std::string_view message, std::string_view box) {
  log::record_stop(message);
  tell_unlogged(message, box);
}

void exit_with_message(std::string_view message, int status) {
  tell_stop(message, message);
  std::exit(status);
}

void exit_for_command_line(std::string_view message) {
  tell_unlogged(message, message);
  std::exit(kStartFailure);
}

}  // namespace tarnwick

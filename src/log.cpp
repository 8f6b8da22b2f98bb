#include "log.h"

#include <array>

#include <spdlog/sinks/sink.h>

namespace tarnwick::log {
namespace {

// In the order of Target, whose value is the index.
constexpr std::array<std::string_view, static_cast<size_t>(Target::Count)> kNames = {
    "tarnwick",
    "tarnwick::game",
    "tarnwick::state",
    "tarnwick::windows::endgame",
    "tarnwick::engine",
    "tarnwick::engine::sdl",
    "tarnwick::engine::opengl",
};

std::array<std::shared_ptr<spdlog::logger>, kNames.size()>& loggers() {
  // Built on the first call, so logging needs no setup beforehand.
  static std::array<std::shared_ptr<spdlog::logger>, kNames.size()> all = [] {
    std::array<std::shared_ptr<spdlog::logger>, kNames.size()> made;
    for (size_t i = 0; i < kNames.size(); ++i) {
      made[i] = std::make_shared<spdlog::logger>(std::string(kNames[i]));
      made[i]->set_level(spdlog::level::off);
    }
    return made;
  }();
  return all;
}

struct LogFile {
  std::string place;
  spdlog::sink_ptr sink;
};

LogFile& log_file() {
  static LogFile file;
  return file;
}

}  // namespace

std::string_view target_name(Target target) { return kNames[static_cast<size_t>(target)]; }

spdlog::logger* get(Target target) { return loggers()[static_cast<size_t>(target)].get(); }

void install_sinks(const std::vector<spdlog::sink_ptr>& sinks, spdlog::level::level_enum level) {
  for (auto& logger : loggers()) {
    logger->sinks() = sinks;
    logger->set_level(level);
    // Flushes after every record the logger takes.
    logger->flush_on(spdlog::level::trace);
  }
}

void remove_sinks() {
  for (auto& logger : loggers()) {
    logger->sinks().clear();
    logger->set_level(spdlog::level::off);
  }
  log_file() = {};
}

const std::string& file_place() { return log_file().place; }

void set_file(std::string place, spdlog::sink_ptr sink) { log_file() = {std::move(place), std::move(sink)}; }

void record_stop(std::string_view message) {
  const spdlog::sink_ptr& sink = log_file().sink;
  if (!sink) return;
  const std::string_view target = target_name(Target::Program);
  sink->log(spdlog::details::log_msg(spdlog::string_view_t(target.data(), target.size()), spdlog::level::err,
                                     spdlog::string_view_t(message.data(), message.size())));
  sink->flush();
}

}  // namespace tarnwick::log

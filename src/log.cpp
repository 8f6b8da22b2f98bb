#include "log.h"

#include <array>

namespace tarnwick::log {
namespace {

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

std::string& place_of_file() {
  static std::string place;
  return place;
}

}  // namespace

std::string_view target_name(Target target) { return kNames[static_cast<size_t>(target)]; }

spdlog::logger* get(Target target) { return loggers()[static_cast<size_t>(target)].get(); }

void install_sinks(const std::vector<spdlog::sink_ptr>& sinks, spdlog::level::level_enum level) {
  for (auto& logger : loggers()) {
    logger->sinks() = sinks;
    logger->set_level(level);
    logger->flush_on(spdlog::level::trace);
  }
}

void remove_sinks() {
  for (auto& logger : loggers()) {
    logger->sinks().clear();
    logger->set_level(spdlog::level::off);
  }
  place_of_file().clear();
}

const std::string& file_place() { return place_of_file(); }
void set_file_place(std::string place) { place_of_file() = std::move(place); }

void flush_with_error(std::string_view message) {
  auto* logger = program();
  if (logger->sinks().empty()) return;
  logger->error("{}", message);
  logger->flush();
}

}  // namespace tarnwick::log

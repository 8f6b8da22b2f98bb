#pragma once
// One logger per target. They drop every record until the program installs its
// sinks, so the headless core and its tests log for free.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef SPDLOG_ACTIVE_LEVEL
#define SPDLOG_ACTIVE_LEVEL SPDLOG_LEVEL_TRACE
#endif
#include <spdlog/spdlog.h>

namespace tarnwick::log {

enum class Target { Program, Game, State, Endgame, Engine, EngineSdl, EngineOpengl, Count };

// The target's name as it appears in Debug and Trace records ("tarnwick::game").
std::string_view target_name(Target target);

spdlog::logger* get(Target target);
inline spdlog::logger* program() { return get(Target::Program); }
inline spdlog::logger* game() { return get(Target::Game); }
inline spdlog::logger* state() { return get(Target::State); }
inline spdlog::logger* endgame() { return get(Target::Endgame); }
inline spdlog::logger* engine() { return get(Target::Engine); }
inline spdlog::logger* engine_sdl() { return get(Target::EngineSdl); }
inline spdlog::logger* engine_opengl() { return get(Target::EngineOpengl); }

// Gives every target these sinks. Each sink filters by its own level; the loggers
// pass everything at or above `level` to them.
void install_sinks(const std::vector<spdlog::sink_ptr>& sinks, spdlog::level::level_enum level);

// Back to dropping everything (tests that installed sinks put things back).
void remove_sinks();

// Writes why the program stops into the log file, as an error record, when there is
// one. Only the file: the console gets the stop's own text from whoever stops, and a
// record of it there too would show the reason twice.
void record_stop(std::string_view message);

// The log file's full path (UTF-8) while a file sink is installed, else empty: a stop
// tells whoever cannot read standard error where the record of the run is.
const std::string& file_place();
// The file sink among the installed ones, and where its file is.
void set_file(std::string place, spdlog::sink_ptr sink);

}  // namespace tarnwick::log

// Record macros: they keep file and line for the Trace format and skip formatting
// when the logger does not take the level.
#define TW_TRACE(target, ...) SPDLOG_LOGGER_TRACE(::tarnwick::log::target(), __VA_ARGS__)
#define TW_DEBUG(target, ...) SPDLOG_LOGGER_DEBUG(::tarnwick::log::target(), __VA_ARGS__)
#define TW_INFO(target, ...) SPDLOG_LOGGER_INFO(::tarnwick::log::target(), __VA_ARGS__)
#define TW_WARN(target, ...) SPDLOG_LOGGER_WARN(::tarnwick::log::target(), __VA_ARGS__)
#define TW_ERROR(target, ...) SPDLOG_LOGGER_ERROR(::tarnwick::log::target(), __VA_ARGS__)

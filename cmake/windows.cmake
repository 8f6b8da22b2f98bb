# What the Windows build adds to the project (the toolchain is cmake/windows-x86_64.cmake).

# CTest and gtest_discover_tests run the test programs under wine, through the runner that
# tells wine's own failure at a process's end from the test's.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-test)

# Windows' headers without their rarely used parts and without the min/max macros; the
# wide-character (W) functions by default.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)

# The header-only libraries come from the Debian -dev packages' headers, which
# scripts/windows-deps copies into a folder of their own (the Linux packages' CMake files
# point at Linux libraries). fmt runs header-only, as spdlog does.
find_path(TARNWICK_WINDOWS_HEADERS spdlog/spdlog.h REQUIRED)
add_library(tarnwick_windows_headers INTERFACE)
target_include_directories(tarnwick_windows_headers SYSTEM INTERFACE ${TARNWICK_WINDOWS_HEADERS})
target_compile_definitions(tarnwick_windows_headers INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog ALIAS tarnwick_windows_headers)
add_library(fmt::fmt ALIAS tarnwick_windows_headers)
add_library(nlohmann_json::nlohmann_json ALIAS tarnwick_windows_headers)

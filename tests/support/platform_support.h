#pragma once
// What tests need from the platform they run on: the process number, environment
// variables, and the few answers of the system that differ between POSIX and Windows.
#include <string_view>

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>
#include <time.h>
#else
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#endif

namespace tarnwick::test_support {

inline int process_id() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

// Sets the variable for this process and the programs it starts; an empty value
// removes it on Windows, so use unset_environment for that.
inline void set_environment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  ::setenv(name, value, 1);
#endif
}

inline void unset_environment(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  ::unsetenv(name);
#endif
}

// Makes the C library read TZ again.
inline void reread_time_zone() {
#ifdef _WIN32
  _tzset();
#else
  ::tzset();
#endif
}

// Whether a folder without write permission refuses new files: on POSIX for
// everyone but the superuser; Windows' read-only attribute does not guard a folder.
inline bool folders_refuse_writes_without_permission() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() != 0;
#endif
}

// strerror's text for opening a folder as a file to write: POSIX says what it is,
// Windows' C library only that it may not.
#ifdef _WIN32
inline constexpr std::string_view kFolderOpenedAsFileReason = "Permission denied";
#else
inline constexpr std::string_view kFolderOpenedAsFileReason = "Is a directory";
#endif

}  // namespace tarnwick::test_support

#pragma once
// The few calls where POSIX and Windows differ, each with its platform's own call.
// The rest of the program calls these and never asks which platform it runs on.
//
// Paths inside the program are UTF-8 text; a std::filesystem::path is made from it
// and turned back into it here, so that a folder named with non-ASCII letters works
// on Windows too (whose narrow strings are in the ANSI code page, not UTF-8).
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarnwick::platform {

// The broken-down UTC time of `secs`, whatever the local time zone.
std::tm utc_time(std::time_t secs);

// Holds a stdio stream's lock, so that one record is written whole between the
// records of other threads.
class StreamLock {
 public:
  explicit StreamLock(std::FILE* stream);
  ~StreamLock();
  StreamLock(const StreamLock&) = delete;
  StreamLock& operator=(const StreamLock&) = delete;

 private:
  std::FILE* stream_;
};

// The error the C library left in errno, read as errno on every platform.
std::error_code errno_error(int code);

// fopen by the path itself (its wide form on Windows). `mode` is plain ASCII such
// as "wb". On failure errno holds the reason.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

// Puts what was written to `file` and already flushed out of its stdio buffer onto
// the disk itself (fsync; FlushFileBuffers on Windows).
std::error_code flush_file_to_disk(std::FILE* file);

// Renames `from` over `to`, replacing a file that stands there. On Windows the
// rename itself is written through to the disk.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts the folder's entries (a rename into it) onto the disk. Windows has no such
// call; its rename is written through instead, so there this does nothing.
std::error_code flush_folder(const std::filesystem::path& folder);

#ifndef _WIN32
// The same for a folder that is already open: what flush_folder does with the
// descriptor it opens. The descriptor stays open.
std::error_code flush_open_folder(int descriptor);
#endif

// UTF-8 text as a path, and a path as UTF-8 text, on every platform.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_of(const std::filesystem::path& path);

// UTF-16 text as UTF-8. A lone surrogate, which Windows allows in its command lines
// and file names, becomes the three bytes its number would take: such text is not
// valid UTF-8, and whoever checks it says so.
std::string utf8_from_utf16(std::u16string_view text);

// The program's arguments as UTF-8: argv itself on POSIX; on Windows the wide
// command line, since argv there is in the ANSI code page.
std::vector<std::string> utf8_arguments(int argc, const char* const* argv);

// Makes the process the desktop program that users of its platform expect; the
// first call of the program. On Windows, where the program has no console window of
// its own: standard output and error that were handed over (a file, a pipe, a
// terminal) stay as they are, and otherwise they go to the console of whoever started
// the program, if one did, whether that left the program attached to it or not; and
// the program draws in the display's own pixels on every monitor, so that Windows
// scales neither back end's window. Elsewhere it does nothing.
void start_desktop_program();

// Where the program writes what goes to standard output and error: stdout and
// stderr, or on Windows the console that start_desktop_program found in their place.
std::FILE* standard_output();
std::FILE* standard_error();

// Shows why the program stops to a user who cannot read standard error: on Windows a
// message box when the program had no console and no standard error to write to
// (started from Explorer). Nothing otherwise, and nothing elsewhere.
void show_stop_message(std::string_view message);

// The same for an answer the program gives instead of playing (its help, its
// version), when standard output reaches nobody.
void show_answer(std::string_view text);

}  // namespace tarnwick::platform

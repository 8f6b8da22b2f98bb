#include "platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarnwick::platform {

std::error_code errno_error(int code) { return {code, std::generic_category()}; }

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto put = [&out](uint32_t bits) { out += static_cast<char>(bits); };
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::u8string(text.begin(), text.end()); }

std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

#ifdef _WIN32

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");

namespace {

std::error_code last_windows_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

std::wstring wide_from_utf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), length);
  return out;
}

// A standard handle that the starting program gave us: a file, a pipe or a console.
bool handed_over(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Whether standard output and error reach someone: handed over, or the console.
bool g_output_reaches_someone = false;
bool g_error_reaches_someone = false;
// The console's streams, where they stand in for standard output and error.
std::FILE* g_console_output = nullptr;
std::FILE* g_console_error = nullptr;
UINT g_console_code_page = 0;

void restore_console_code_page() { SetConsoleOutputCP(g_console_code_page); }

// Per-monitor awareness where Windows knows it (10, 1703 on), the whole-system kind
// before; looked up by name, since older versions lack the call.
void declare_dpi_awareness() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const FARPROC found = user32 != nullptr ? GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
  if (found != nullptr) {
    SetContext set_context;
    static_assert(sizeof set_context == sizeof found);
    std::memcpy(&set_context, &found, sizeof found);
    if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != 0) return;
  }
  SetProcessDPIAware();
}

}  // namespace

std::tm utc_time(std::time_t secs) {
  std::tm utc{};
  gmtime_s(&utc, &secs);
  return utc;
}

StreamLock::StreamLock(std::FILE* stream) : stream_(stream) { _lock_file(stream_); }
StreamLock::~StreamLock() { _unlock_file(stream_); }

std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
  std::wstring wide_mode;
  for (const char* c = mode; *c != '\0'; ++c) wide_mode += static_cast<wchar_t>(*c);
  return _wfopen(path.c_str(), wide_mode.c_str());
}

std::error_code flush_file_to_disk(std::FILE* file) {
  const intptr_t handle = _get_osfhandle(_fileno(file));
  if (handle == -1) return errno_error(EBADF);
  if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) == 0) return last_windows_error();
  return {};
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return last_windows_error();
  }
  return {};
}

std::error_code flush_folder(const std::filesystem::path&) { return {}; }

std::vector<std::string> utf8_arguments(int argc, const char* const* argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (wide == nullptr) {
    // Without the wide command line the narrow one is all there is.
    out.assign(argv, argv + argc);
    return out;
  }
  for (int i = 0; i < count; ++i) {
    const auto* text = reinterpret_cast<const char16_t*>(wide[i]);
    out.push_back(utf8_from_utf16(std::u16string_view(text)));
  }
  LocalFree(wide);
  return out;
}

namespace {

// The program's texts go out byte for byte, lines ending in "\n" as on every
// platform, not turned into "\r\n" on the way.
void write_bytes_unchanged(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);
}

// A console program that starts this one may leave it attached to its console
// already, or not: that differs between Windows' console hosts (wine attaches it). An
// attached program cannot attach again (ERROR_ACCESS_DENIED) but opens the console's
// streams all the same.
bool find_console() {
  return AttachConsole(ATTACH_PARENT_PROCESS) != 0 || GetLastError() == ERROR_ACCESS_DENIED;
}

// A stream of its own on the console, not the C runtime's stdout reopened: a GUI
// program's stdout has no file behind it, and not every runtime lets freopen give it one.
std::FILE* open_console_stream() {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(console);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) {
    _close(fd);
    return nullptr;
  }
  // Unbuffered, so that what goes to standard output and error shows in the order written.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

// Only the streams that were not handed over: a redirected one keeps its file.
void write_to_console(bool out_given, bool error_given) {
  if (!find_console()) return;
  if (!out_given) g_console_output = open_console_stream();
  if (!error_given) g_console_error = open_console_stream();
  // The program's texts are UTF-8; the console shows them so while it runs.
  g_console_code_page = GetConsoleOutputCP();
  if (g_console_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) std::atexit(restore_console_code_page);
}

void show_box(std::string_view text, UINT icon) {
  // The parser's texts end in a line break, which a box would show as an empty line.
  while (text.ends_with('\n')) text.remove_suffix(1);
  MessageBoxW(nullptr, wide_from_utf8(text).c_str(), L"Tarnwick", MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

void start_desktop_program() {
  declare_dpi_awareness();
  // An internal-error stop shows its own box; the runtime's box of an abort
  // ("abnormal program termination") would come after it, so its text goes to
  // standard error instead.
  _set_error_mode(_OUT_TO_STDERR);
  const bool out_given = handed_over(STD_OUTPUT_HANDLE);
  const bool error_given = handed_over(STD_ERROR_HANDLE);
  if (!out_given || !error_given) write_to_console(out_given, error_given);
  g_output_reaches_someone = out_given || g_console_output != nullptr;
  g_error_reaches_someone = error_given || g_console_error != nullptr;
  write_bytes_unchanged(stdout);
  write_bytes_unchanged(stderr);
}

std::FILE* standard_output() { return g_console_output != nullptr ? g_console_output : stdout; }
std::FILE* standard_error() { return g_console_error != nullptr ? g_console_error : stderr; }

void show_stop_message(std::string_view message) {
  if (!g_error_reaches_someone) show_box(message, MB_ICONERROR);
}

void show_answer(std::string_view text) {
  if (!g_output_reaches_someone) show_box(text, MB_ICONINFORMATION);
}

#else

std::tm utc_time(std::time_t secs) {
  std::tm utc{};
  gmtime_r(&secs, &utc);
  return utc;
}

StreamLock::StreamLock(std::FILE* stream) : stream_(stream) { flockfile(stream_); }
StreamLock::~StreamLock() { funlockfile(stream_); }

std::FILE* open_file(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::error_code flush_file_to_disk(std::FILE* file) {
  while (fsync(fileno(file)) != 0) {
    if (errno != EINTR) return errno_error(errno);
  }
  return {};
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno_error(errno);
  return {};
}

std::error_code flush_open_folder(int descriptor) {
  while (fsync(descriptor) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync a folder says so with EINVAL: there is nothing
    // more to put on its disk, and saving there must stay possible.
    if (errno != EINVAL) return errno_error(errno);
    break;
  }
  return {};
}

std::error_code flush_folder(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno_error(errno);
  std::error_code error = flush_open_folder(fd);
  if (::close(fd) != 0 && !error) error = errno_error(errno);
  return error;
}

std::vector<std::string> utf8_arguments(int argc, const char* const* argv) { return {argv, argv + argc}; }

void start_desktop_program() {}

std::FILE* standard_output() { return stdout; }
std::FILE* standard_error() { return stderr; }

void show_stop_message(std::string_view) {}

void show_answer(std::string_view) {}

#endif

}  // namespace tarnwick::platform

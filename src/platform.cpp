#include "platform.h"

#include <cerrno>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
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

std::error_code flush_folder(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno_error(errno);
  std::error_code error;
  while (fsync(fd) != 0) {
    if (errno != EINTR) {
      error = errno_error(errno);
      break;
    }
  }
  if (::close(fd) != 0 && !error) error = errno_error(errno);
  return error;
}

std::vector<std::string> utf8_arguments(int argc, const char* const* argv) { return {argv, argv + argc}; }

#endif

}  // namespace tarnwick::platform

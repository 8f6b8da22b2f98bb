#include "save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <fmt/format.h>

namespace tarnwick {

namespace {

std::string os_error(std::string_view what, const std::filesystem::path& path, int err) {
  return fmt::format("Os {{ code: {}, message: \"{}\" }} while {} {}", err, std::strerror(err), what, path.string());
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> write_file_replacing(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  const auto fail = [&](std::string error) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return std::optional<std::string>(std::move(error));
  };

  errno = 0;
  File file(std::fopen(temp.string().c_str(), "wb"));
  if (!file) return os_error("creating", temp, errno);
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return fail(os_error("writing", temp, errno != 0 ? errno : EIO));
  }
  errno = 0;
  if (std::fflush(file.get()) != 0) return fail(os_error("flushing", temp, errno != 0 ? errno : EIO));
  // Closing can report a write that the system deferred; it counts like any other.
  errno = 0;
  const int closed = std::fclose(file.release());
  if (closed != 0) return fail(os_error("closing", temp, errno != 0 ? errno : EIO));

  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return fail(os_error("renaming to", path, ec.value()));
  return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::vector<uint8_t>& buffer) {
  buffer.clear();
  errno = 0;
  File file(std::fopen(path.string().c_str(), "rb"));
  if (!file) return os_error("opening", path, errno != 0 ? errno : ENOENT);
  uint8_t chunk[64 * 1024];
  for (;;) {
    errno = 0;
    const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    buffer.insert(buffer.end(), chunk, chunk + n);
    if (n == sizeof chunk) continue;
    if (std::feof(file.get())) break;
    if (std::ferror(file.get())) {
      if (errno == EINTR) {
        std::clearerr(file.get());
        continue;
      }
      return os_error("reading", path, errno != 0 ? errno : EIO);
    }
  }
  errno = 0;
  if (std::fclose(file.release()) != 0) return os_error("closing", path, errno != 0 ? errno : EIO);
  return std::nullopt;
}

}  // namespace tarnwick

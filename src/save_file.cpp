#include "save_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "platform.h"

namespace tarnwick {

namespace {

std::string os_error(std::string_view what, const std::filesystem::path& path, std::error_code error) {
  return fmt::format("Os {{ code: {}, message: \"{}\" }} while {} {}", error.value(), error.message(), what,
                     platform::utf8_of(path));
}

std::string os_error(std::string_view what, const std::filesystem::path& path, int err) {
  return os_error(what, path, platform::errno_error(err));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> write_file_replacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                                const DiskFlush& flush) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  errno = 0;
  File file(platform::open_file(temp, "wb"));
  if (!file) return os_error("creating", temp, errno);
  // Closed first: Windows removes no file that is still open.
  const auto fail = [&](std::string error) {
    file.reset();
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return std::optional<std::string>(std::move(error));
  };
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return fail(os_error("writing", temp, errno != 0 ? errno : EIO));
  }
  errno = 0;
  if (std::fflush(file.get()) != 0) return fail(os_error("flushing", temp, errno != 0 ? errno : EIO));
  // Until the bytes are on the disk, a power cut after the rename could leave an
  // empty or torn file where the older save stood.
  if (const std::error_code error = flush.file(file.get())) return fail(os_error("syncing", temp, error));
  // Closing can report a write that the system deferred; it counts like any other.
  errno = 0;
  const int closed = std::fclose(file.release());
  if (closed != 0) return fail(os_error("closing", temp, errno != 0 ? errno : EIO));

  if (const std::error_code error = platform::replace_file(temp, path)) return fail(os_error("renaming to", path, error));
  // The rename is only lasting once the folder's entries are on the disk too. The
  // new file stands by now and the older one is gone; the save still counts as
  // failed, since it may not survive a power cut.
  if (const std::error_code error = flush.folder(path.parent_path())) {
    return os_error("syncing the folder of", path, error);
  }
  return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::vector<uint8_t>& buffer) {
  buffer.clear();
  errno = 0;
  File file(platform::open_file(path, "rb"));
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

#include "support/run_program.h"

#include <fstream>
#include <iterator>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include "support/job.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;
#endif

namespace tarnwick::test_support {
namespace {

namespace fs = std::filesystem;

constexpr int kLongestRunMs = 60'000;

// A file that cannot be opened reads as empty, so a program that never started yields empty
// output.
std::string whole_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool dropped(std::string_view entry, const std::vector<std::string>& without) {
  for (const std::string& name : without) {
    // The "=" must follow the name directly: "PATH" drops "PATH=/bin" but keeps "PATHEXT=.exe".
    // The size check comes first so that the index stays inside the entry.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') return true;
  }
  return false;
}

#ifdef _WIN32

// UTF-8 whose code points may include lone surrogates, as UTF-16.
std::wstring wide(std::string_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask 0x1F,
    // giving 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9. A sequence cut off at the end
    // of the text stops at the bound below.
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3Fu);
    i += length;
    if (cp >= 0x10000) {
      // Above 0xFFFF a code point needs two units: 0x1F600 leaves 0xF600, which splits into D83D
      // and DE00. A lone surrogate is below that limit and passes through unchanged.
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}

// Each entry ends in a zero and one more zero ends the block. With no entries, the string's own
// terminator supplies the second zero.
std::wstring environment_block(const ProgramStart& start) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* entry = own; !start.empty_environment && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    std::string narrow;
    // This copy serves only to compare names; the block receives the original wide entry, so
    // nothing outside ASCII is lost.
    for (const wchar_t* c = entry; *c != L'\0'; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
    if (dropped(narrow, start.without)) continue;
    block += entry;
    block += L'\0';
  }
  FreeEnvironmentStringsW(own);
  for (const std::string& entry : start.extra) {
    block += wide(entry);
    block += L'\0';
  }
  block += L'\0';
  return block;
}

HANDLE output_file(const fs::path& file) {
  // The TRUE makes the handle inheritable, without which the child could not write to it.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The message boxes a process shows: top-level dialogs of its own.
struct BoxSearch {
  DWORD process_id;
  std::vector<HWND> found;
};

BOOL CALLBACK find_box(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<BoxSearch*>(search_address);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t kind[16] = {};
  GetClassNameW(window, kind, 16);
  if (owner == search->process_id && std::wstring_view(kind) == L"#32770" && IsWindowVisible(window)) {
    search->found.push_back(window);
  }
  return TRUE;
}

// Reads and answers every message box the process shows until it ends.
void answer_boxes(const JobRun& run, std::vector<std::string>& boxes) {
  constexpr int kStepMs = 50;
  for (int waited_ms = 0; waited_ms < kLongestRunMs; waited_ms += kStepMs) {
    if (run.wait(kStepMs)) return;
    BoxSearch search{run.id(), {}};
    EnumWindows(find_box, reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.found) {
      // The text of a message box is its static control 0xFFFF.
      wchar_t text[4096] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 4096);
      char utf8[4 * 4096] = {};
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, static_cast<int>(sizeof utf8), nullptr, nullptr);
      boxes.emplace_back(utf8);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  }
}

int run(const fs::path& program, const ProgramStart& start, const fs::path& out, const fs::path& err,
        ProgramRun& result) {
  std::wstring line = L"\"" + program.wstring() + L"\"";
  for (const std::string& arg : start.args) append_quoted(line, wide(arg));
  std::wstring environment = environment_block(start);
  const HANDLE out_file = output_file(out), err_file = output_file(err);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out_file;
  startup.hStdError = err_file;
  DWORD flags = CREATE_UNICODE_ENVIRONMENT;
  if (start.no_standard_streams) {
    startup.hStdOutput = startup.hStdError = nullptr;
    // The program attaches to the console of whoever started it: there must be none.
    FreeConsole();
    flags |= DETACHED_PROCESS;
  }
  if (start.no_console) flags |= DETACHED_PROCESS;
  int status = -1;
  if (out_file != INVALID_HANDLE_VALUE && err_file != INVALID_HANDLE_VALUE) {
    const JobRun run(program.wstring(), line, flags, startup, start.folder.c_str(), environment.data());
    if (run.started()) {
      answer_boxes(run, result.boxes);
      if (!run.wait(0)) run.end();
      status = static_cast<int>(run.status());
      result.processes = static_cast<int>(run.processes());
    }
  }
  if (out_file != INVALID_HANDLE_VALUE) CloseHandle(out_file);
  if (err_file != INVALID_HANDLE_VALUE) CloseHandle(err_file);
  return status;
}

#else

int run(const fs::path& program, const ProgramStart& start, const fs::path& out, const fs::path& err,
        ProgramRun& /*result*/) {
  const std::string exe = program.string();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; !start.empty_environment && *e != nullptr; ++e) {
    if (!dropped(*e, start.without)) env_text.emplace_back(*e);
  }
  env_text.insert(env_text.end(), start.extra.begin(), start.extra.end());
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int wait_status = 0;
    for (int waited_ms = 0; waitpid(pid, &wait_status, WNOHANG) == 0; waited_ms += 10) {
      if (waited_ms == kLongestRunMs) kill(pid, SIGKILL);
      ::usleep(10'000);
    }
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

#endif

}  // namespace

ProgramRun run_program(const fs::path& program, const ProgramStart& start) {
  const fs::path out = start.folder / ".stdout", err = start.folder / ".stderr";
  ProgramRun r;
  r.status = run(program, start, out, err, r);
  r.out = whole_file(out);
  r.err = whole_file(err);
  std::error_code ignored;
  fs::remove(out, ignored);
  fs::remove(err, ignored);
  return r;
}

bool desktop_available() {
#ifdef _WIN32
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return false;
  DestroyWindow(window);
  return true;
#else
  return false;
#endif
}

std::string last_record(const fs::path& log) {
  std::string text = whole_file(log);
  if (text.ends_with('\n')) text.pop_back();
  // A record starts a line with its time, "14:03:07 [", and runs on over the lines of
  // a message that has line breaks.
  const auto starts_record = [&text](size_t at) {
    constexpr std::string_view kDigits = "0123456789";
    if (at + 10 > text.size()) return false;
    for (size_t k : {0, 1, 3, 4, 6, 7}) {
      if (kDigits.find(text[at + k]) == std::string_view::npos) return false;
    }
    return text[at + 2] == ':' && text[at + 5] == ':' && text.compare(at + 8, 2, " [") == 0;
  };
  size_t last = std::string::npos;
  for (size_t start = 0; start < text.size();) {
    if (starts_record(start)) last = start;
    const size_t line_break = text.find('\n', start);
    if (line_break == std::string::npos) break;
    start = line_break + 1;
  }
  return last == std::string::npos ? std::string() : text.substr(last + std::string_view("14:03:07 ").size());
}

fs::path built_program(std::string_view name) {
#ifdef _WIN32
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    // A result equal to the buffer size means the path was cut short, so the buffer doubles and
    // the call is repeated.
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  return fs::path(self).parent_path() / (std::string(name) + ".exe");
#else
  std::error_code ec;
  // On Linux this link names the running executable. If it cannot be read, the path is empty and
  // the bare name is returned.
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
#endif
}

}  // namespace tarnwick::test_support

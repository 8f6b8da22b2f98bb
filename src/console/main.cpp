// tarnwick-console.exe, the game for consoles and scripts on Windows. tarnwick.exe is a
// GUI program: a console does not wait for it, so its output would come after the
// prompt and its exit status would never reach the caller. This console program starts
// the tarnwick.exe beside it with the same arguments, hands it its standard streams,
// waits for it and returns its exit status.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The command line after the program's own name, as it was given: the game splits it
// itself, so every quote and backslash reaches it unchanged. The name ends as the C
// runtime ends it: at the closing quote of a quoted name, else at the first blank.
const wchar_t* arguments_after_name(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    return *line == L'"' ? line + 1 : line;
  }
  while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  return line;
}

std::wstring this_program() {
  std::vector<wchar_t> self(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length < self.size()) return {self.data(), length};
    self.resize(self.size() * 2);
  }
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The program's own messages, on standard error: wide text to a console, which shows
// every letter of a path; UTF-8 to a file or a pipe, as the game writes its own.
void say(std::wstring_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (is_console(error)) {
    WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const int length = static_cast<int>(text.size());
  std::string utf8(
      static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  WriteFile(error, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Compared as files, not as names: a hard link, a short name or another spelling of the
// path is the same file.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return GetFileInformationByHandle(a, &x) != 0 && GetFileInformationByHandle(b, &y) != 0 &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

// The subsystem that a program's PE header names, or 0 for a file whose header cannot be
// read (CreateProcess then says what is wrong with it).
WORD subsystem_of(HANDLE file) {
  unsigned char head[4096];
  DWORD got = 0;
  if (ReadFile(file, head, sizeof head, &got, nullptr) == 0 || got < 0x40 || head[0] != 'M' || head[1] != 'Z') return 0;
  const DWORD pe = head[0x3C] | head[0x3D] << 8 | head[0x3E] << 16 | static_cast<DWORD>(head[0x3F]) << 24;
  // After the signature and the file header, at offset 68 of the optional header.
  constexpr DWORD kSubsystem = 4 + 20 + 68;
  if (pe >= got || got - pe < kSubsystem + 2 || std::memcmp(&head[pe], "PE\0\0", 4) != 0) return 0;
  return static_cast<WORD>(head[pe + kSubsystem] | head[pe + kSubsystem + 1] << 8);
}

// A console handle is not handed over: the game then attaches to this console itself,
// as it does when started from one. Files and pipes are handed over as they are.
HANDLE handed_over(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || is_console(handle)) return nullptr;
  return handle;
}

// While the game runs, Ctrl+C and Ctrl+Break end the game, not this program: the game
// would run on without the console it was started from. The handler runs on a thread of
// its own; the waiting main thread asks the game to close. The game hears no Ctrl+C of
// its own (it starts in a process group of its own, which Windows starts with Ctrl+C
// ignored): had it ended on it first, this program could not tell that end from a
// normal one.
std::atomic<bool> g_game_runs{false};
HANDLE g_break = nullptr;

BOOL WINAPI on_console_break(DWORD event) {
  if ((event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) || !g_game_runs) return FALSE;
  SetEvent(g_break);
  return TRUE;
}

// The windows that a player could close: those on screen, not the hidden ones that
// libraries and the system keep for their own work.
BOOL CALLBACK close_window(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process) && IsWindowVisible(window) != 0) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Waits for the game's end. After a break its windows are asked to close, as the player
// closes one (the game is not saved), and asked again while it runs: a game that was
// still opening its window at the break has one a moment later.
DWORD wait_for(const PROCESS_INFORMATION& game, bool& broken) {
  constexpr DWORD kAskAgainMs = 100;
  const HANDLE events[] = {game.hProcess, g_break};
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(2, events, FALSE, broken ? kAskAgainMs : INFINITE);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
    broken = true;
    EnumWindows(close_window, static_cast<LPARAM>(game.dwProcessId));
  }
  WaitForSingleObject(game.hProcess, INFINITE);
  // A break that came as the game ended ended it.
  if (WaitForSingleObject(g_break, 0) == WAIT_OBJECT_0) broken = true;
  DWORD status = 1;
  GetExitCodeProcess(game.hProcess, &status);
  return status;
}

constexpr DWORD kNotStarted = 1;

// The game's exit status, or kNotStarted once it was said why the game was not started.
// It must be the game: started, a copy of this program would start itself without end.
DWORD run_game(const std::wstring& self, bool& broken) {
  const std::wstring game = self.substr(0, self.find_last_of(L"\\/") + 1) + L"tarnwick.exe";
  // Held open, and so unchanged, from the checks until the game runs.
  const Handle file(CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const DWORD not_opened = file.valid() ? 0 : GetLastError();
  if (not_opened == ERROR_FILE_NOT_FOUND || not_opened == ERROR_PATH_NOT_FOUND) {
    say(L"tarnwick-console: the game is not there: it was looked for at " + game +
        L".\ntarnwick-console.exe and tarnwick.exe belong together in one folder.\n");
    return kNotStarted;
  }
  if (file.valid()) {
    const Handle own(CreateFileW(self.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                 nullptr));
    if (own.valid() && same_file(own.get(), file.get())) {
      say(L"tarnwick-console: " + self + L" would start itself: " + game +
          L" is this program, not the game.\nThe game's own tarnwick.exe belongs there instead.\n");
      return kNotStarted;
    }
    // The game is a GUI program; a console program in its place is not the game, and a
    // copy of this one would start itself again.
    const WORD subsystem = subsystem_of(file.get());
    if (subsystem != 0 && subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI) {
      say(L"tarnwick-console: " + self + L" would start a console program: " + game +
          L" is not the game, which opens a window (a copy of tarnwick-console.exe would start itself "
          L"again).\nThe game's own tarnwick.exe belongs there instead.\n");
      return kNotStarted;
    }
  }

  std::wstring line = L"\"" + game + L"\"" + arguments_after_name(GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handed_over(STD_INPUT_HANDLE);
  startup.hStdOutput = handed_over(STD_OUTPUT_HANDLE);
  startup.hStdError = handed_over(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // From here a break belongs to the game, even one that comes while it starts.
  g_game_runs = true;
  if (CreateProcessW(game.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                     &startup, &process) == 0) {
    const DWORD error = GetLastError();
    g_game_runs = false;
    say(L"tarnwick-console: could not start " + game + L" (Windows error " + std::to_wstring(error) + L")\n");
    return kNotStarted;
  }
  const DWORD status = wait_for(process, broken);
  g_game_runs = false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

// A console that Windows made for this program alone (a double click in Explorer) closes
// with it, and a stop's reason flashes by unread. A shell or a script that started it was
// on the console before it; the game it started, or any program that attached to the
// console later, came after.
bool console_is_its_own() {
  DWORD ids[64];
  const DWORD count = GetConsoleProcessList(ids, 64);
  if (count == 0 || count > 64) return false;
  FILETIME mine{}, ignored{};
  if (GetProcessTimes(GetCurrentProcess(), &mine, &ignored, &ignored, &ignored) == 0) return false;
  for (DWORD i = 0; i < count; ++i) {
    if (ids[i] == GetCurrentProcessId()) continue;
    const Handle other(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ids[i]));
    FILETIME created{};
    if (!other.valid() || GetProcessTimes(other.get(), &created, &ignored, &ignored, &ignored) == 0 ||
        CompareFileTime(&created, &mine) <= 0) {
      return false;
    }
  }
  return true;
}

// Only where a player reads the message and can answer: the console's window is on
// screen (not hidden, nor one made without a window), and standard error and input are
// that console.
bool player_at_its_window() {
  const HWND window = GetConsoleWindow();
  return window != nullptr && IsWindowVisible(window) != 0 && is_console(GetStdHandle(STD_ERROR_HANDLE)) &&
         is_console(GetStdHandle(STD_INPUT_HANDLE));
}

void wait_for_a_key() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Keys typed at the console while the game ran are not the answer.
  FlushConsoleInputBuffer(input);
  say(L"Press a key to close this window.\n");
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (ReadConsoleInputW(input, &record, 1, &got) == 0 || got == 0) return;
    if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
    const WORD key = record.Event.KeyEvent.wVirtualKeyCode;
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) return;
  }
}

}  // namespace

int main() {
  g_break = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(on_console_break, TRUE);
  bool broken = false;
  DWORD status = run_game(this_program(), broken);
  // Ended by Ctrl+C as a console program is: the caller tells it from a normal end.
  if (broken && status == 0) status = static_cast<DWORD>(STATUS_CONTROL_C_EXIT);
  // A stop's message waits to be read; an end the player asked for does not.
  if (status != 0 && !broken && status != static_cast<DWORD>(STATUS_CONTROL_C_EXIT) && console_is_its_own() &&
      player_at_its_window()) {
    wait_for_a_key();
  }
  return static_cast<int>(status);
}

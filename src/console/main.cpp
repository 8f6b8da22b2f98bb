// tarnwick-console.exe, the game for consoles and scripts on Windows. tarnwick.exe is a
// GUI program: a console does not wait for it, so its output would come after the
// prompt and its exit status would never reach the caller. This console program starts
// the tarnwick.exe beside it with the same arguments, hands it its standard streams,
// waits for it and returns its exit status.
#include <windows.h>

#include <cstdio>
#include <string>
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

std::wstring game_beside_this_program() {
  std::vector<wchar_t> self(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length < self.size()) {
      std::wstring path(self.data(), length);
      return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tarnwick.exe";
    }
    self.resize(self.size() * 2);
  }
}

// A console handle is not handed over: the game then attaches to this console itself,
// as it does when started from one, and so hears Ctrl+C as every console program does.
// Files and pipes are handed over as they are.
HANDLE handed_over(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) != 0) return nullptr;
  return handle;
}

DWORD g_game_process = 0;

BOOL CALLBACK close_window(HWND window, LPARAM process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Ctrl+C and Ctrl+Break end the game, not this program while the game runs on: its
// windows are asked to close, as the player closes one (the game is not saved), and
// the game's exit status is returned as always.
BOOL WINAPI on_console_break(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (g_game_process != 0) EnumWindows(close_window, static_cast<LPARAM>(g_game_process));
  return TRUE;
}

}  // namespace

int main() {
  const std::wstring game = game_beside_this_program();
  std::wstring line = L"\"" + game + L"\"" + arguments_after_name(GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handed_over(STD_INPUT_HANDLE);
  startup.hStdOutput = handed_over(STD_OUTPUT_HANDLE);
  startup.hStdError = handed_over(STD_ERROR_HANDLE);
  SetConsoleCtrlHandler(on_console_break, TRUE);
  PROCESS_INFORMATION process{};
  if (CreateProcessW(game.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) ==
      0) {
    const DWORD error = GetLastError();
    std::fwprintf(stderr, L"tarnwick-console: could not start %ls (Windows error %lu)\n", game.c_str(), error);
    return 1;
  }
  g_game_process = process.dwProcessId;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

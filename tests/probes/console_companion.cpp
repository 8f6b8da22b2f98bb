// The console companion's other side in its tests, a GUI program like the game.
//
// Beside a copy of the companion, named tarnwick.exe, it stands in for the game; the
// test that started the companion paces it through events named
// Local\tarnwick-probe-TAG-{ready,window,asked,go,hidden}. It hears nothing of the
// console: only the companion can end it, by asking its window to close.
//   TAG window STATUS        opens its window, says "ready"; asked to close, it says
//                            "asked", waits for "go" and ends with STATUS. A hidden
//                            window of its own, as libraries keep, says "hidden" when
//                            asked to close.
//   TAG window-later STATUS  the same, but says "ready" first and opens its window
//                            only once the test sets "window"
//   TAG exit STATUS          says "ready", waits for "go" and ends with STATUS
//
// Run by a test as it is, it is a player's hands and eyes at the console of a program:
//   ctrl-c PID   presses Ctrl+C there      key PID   presses Enter there
//   screen PID   writes the console's text on standard output, UTF-8, one line a row
//   watch PID TAG  stays at the console, which so outlives the program: says
//                "watching", and once the test sets "look", writes the text as screen
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kPatienceMs = 60'000;

HANDLE event(const wchar_t* tag, const wchar_t* name) {
  return OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE,
                    (std::wstring(L"Local\\tarnwick-probe-") + tag + L"-" + name).c_str());
}

HANDLE g_asked = nullptr, g_go = nullptr, g_hidden = nullptr;

LRESULT CALLBACK hidden_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) {
    SetEvent(g_hidden);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) {
    SetEvent(g_asked);
    WaitForSingleObject(g_go, kPatienceMs);
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

BOOL WINAPI hear_nothing(DWORD) { return TRUE; }

int stand_in(const wchar_t* tag, const std::wstring& mode, int status) {
  SetConsoleCtrlHandler(hear_nothing, TRUE);
  const HANDLE ready = event(tag, L"ready");
  g_asked = event(tag, L"asked");
  g_go = event(tag, L"go");
  g_hidden = event(tag, L"hidden");
  if (mode == L"exit") {
    SetEvent(ready);
    WaitForSingleObject(g_go, kPatienceMs);
    return status;
  }
  if (mode == L"window-later") {
    SetEvent(ready);
    WaitForSingleObject(event(tag, L"window"), kPatienceMs);
  }
  WNDCLASSW kind{};
  kind.lpfnWndProc = window_procedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"TarnwickStandIn";
  RegisterClassW(&kind);
  CreateWindowExW(0, kind.lpszClassName, L"Tarnwick stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                  nullptr, nullptr, kind.hInstance, nullptr);
  kind.lpfnWndProc = hidden_procedure;
  kind.lpszClassName = L"TarnwickStandInHelper";
  RegisterClassW(&kind);
  CreateWindowExW(0, kind.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, kind.hInstance,
                  nullptr);
  if (mode == L"window") SetEvent(ready);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return status;
}

// What went wrong, on standard error, for the test's message.
bool failed(const char* what) {
  const std::string text = std::string(what) + " failed: Windows error " + std::to_string(GetLastError()) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return false;
}

// Another program's console, for this one alone, which hears none of its Ctrl+C.
bool attach(DWORD process) {
  FreeConsole();
  if (AttachConsole(process) == 0) return failed("AttachConsole");
  SetConsoleCtrlHandler(nullptr, TRUE);
  return true;
}

HANDLE console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

int press_enter() {
  INPUT_RECORD key[2]{};
  for (int i = 0; i < 2; ++i) {
    key[i].EventType = KEY_EVENT;
    key[i].Event.KeyEvent.bKeyDown = i == 0;
    key[i].Event.KeyEvent.wRepeatCount = 1;
    key[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    key[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  return WriteConsoleInputW(console(L"CONIN$"), key, 2, &written) != 0 && written == 2 ? 0 : 1;
}

int write_screen() {
  const HANDLE screen = console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(screen, &info) == 0) return 1;
  std::wstring text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &got);
    line.resize(line.find_last_not_of(L' ') + 1);
    text += line + L"\n";
  }
  // Not the empty row that the cursor waits on.
  while (text.ends_with(L"\n\n")) text.pop_back();
  const int length = static_cast<int>(text.size());
  std::string utf8(
      static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  DWORD written = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) !=
                 0
             ? 0
             : 1;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count < 3) return 2;
  const std::wstring what = args[1];
  const auto number = static_cast<DWORD>(std::wcstoul(args[2], nullptr, 10));
  if (what == L"ctrl-c") {
    return attach(number) && (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0 || failed("GenerateConsoleCtrlEvent")) ? 0
                                                                                                                    : 1;
  }
  if (what == L"key") return attach(number) ? press_enter() : 1;
  if (what == L"screen") return attach(number) ? write_screen() : 1;
  if (what == L"watch" && count == 4) {
    if (!attach(number)) return 1;
    SetEvent(event(args[3], L"watching"));
    WaitForSingleObject(event(args[3], L"look"), kPatienceMs);
    return write_screen();
  }
  if (count < 4) return 2;
  return stand_in(args[1], args[2], std::wcstol(args[3], nullptr, 10));
}

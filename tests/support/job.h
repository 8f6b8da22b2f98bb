#pragma once
// Windows: a program run in a job of its own. Whatever it starts in turn belongs to the
// job too: the run counts them, and all of them end with the run, so that a program
// that starts copies of itself without end can neither hang its test nor outlive it.
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

namespace tarnwick::test_support {

class JobRun {
 public:
  // CreateProcessW of the program with this command line (its name first), these
  // creation flags and this start-up information; `started` says whether it runs.
  JobRun(const std::wstring& program, std::wstring line, DWORD flags, STARTUPINFOW& startup,
         const wchar_t* folder = nullptr, void* environment = nullptr);
  // Ends every program of the job that still runs.
  ~JobRun();
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  HANDLE process() const { return process_.hProcess; }
  DWORD id() const { return process_.dwProcessId; }
  // Waits up to that long for the program's end; true once it ended. A job that has
  // started more than 32 programs is taken for one that starts itself without end and
  // is ended at once.
  bool wait(DWORD ms) const;
  // The program's exit status; 259 (STILL_ACTIVE) while it runs.
  DWORD status() const;
  // The programs the job has started, this one included, and those of them that run.
  DWORD processes() const;
  std::vector<DWORD> running() const;
  void end() const;

 private:
  HANDLE job_ = nullptr;
  PROCESS_INFORMATION process_{};
};

// Windows quoting of one argument, appended with a blank before it, so that the
// program's start-up code splits it off again as it was.
void append_quoted(std::wstring& line, std::wstring_view arg);

}  // namespace tarnwick::test_support
#endif

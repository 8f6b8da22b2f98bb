#include "support/job.h"

#ifdef _WIN32
namespace tarnwick::test_support {

namespace {
constexpr DWORD kMostProcesses = 32;
constexpr DWORD kStepMs = 50;
}  // namespace

JobRun::JobRun(const std::wstring& program, std::wstring line, DWORD flags, STARTUPINFOW& startup,
               const wchar_t* folder, void* environment) {
  job_ = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job_ == nullptr ||
      SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits) == 0 ||
      CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags | CREATE_SUSPENDED, environment,
                     folder, &startup, &process_) == 0) {
    process_ = {};
    return;
  }
  // Suspended until it is in the job, so that nothing it starts escapes it.
  if (AssignProcessToJobObject(job_, process_.hProcess) == 0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, INFINITE);
  }
  ResumeThread(process_.hThread);
}

JobRun::~JobRun() {
  end();
  if (process_.hProcess != nullptr) {
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  if (job_ != nullptr) CloseHandle(job_);
}

bool JobRun::wait(DWORD ms) const {
  if (!started()) return true;
  for (DWORD waited = 0;; waited += kStepMs) {
    if (WaitForSingleObject(process_.hProcess, kStepMs) != WAIT_TIMEOUT) return true;
    if (processes() > kMostProcesses) {
      end();
      return true;
    }
    if (ms != INFINITE && waited + kStepMs >= ms) return false;
  }
}

DWORD JobRun::status() const {
  DWORD code = STILL_ACTIVE;
  if (started()) GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

DWORD JobRun::processes() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION counts{};
  if (job_ == nullptr ||
      QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &counts, sizeof counts, nullptr) == 0) {
    return 0;
  }
  return counts.TotalProcesses;
}

std::vector<DWORD> JobRun::running() const {
  alignas(JOBOBJECT_BASIC_PROCESS_ID_LIST) unsigned char
      buffer[sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + kMostProcesses * sizeof(ULONG_PTR)] = {};
  auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer);
  list->NumberOfAssignedProcesses = kMostProcesses + 1;
  std::vector<DWORD> ids;
  if (job_ != nullptr &&
      QueryInformationJobObject(job_, JobObjectBasicProcessIdList, list, sizeof buffer, nullptr) != 0) {
    const ULONG_PTR* id = list->ProcessIdList;
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i) {
      // A program that has ended may be listed a moment longer.
      const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id[i]));
      if (process == nullptr) continue;
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) ids.push_back(static_cast<DWORD>(id[i]));
      CloseHandle(process);
    }
  }
  return ids;
}

void JobRun::end() const {
  if (job_ == nullptr || !started()) return;
  TerminateJobObject(job_, 128 + 9);
  WaitForSingleObject(process_.hProcess, INFINITE);
}

void append_quoted(std::wstring& line, std::wstring_view arg) {
  line += L" \"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace tarnwick::test_support
#endif

#include "platform/windows/win32/win_instance.h"

#include <windows.h>

namespace orvalis::win {

namespace {

// A hand-over larger than this is not a command line; it is dropped.
constexpr size_t kMaxMessage = size_t(1) << 20;
// How long a second start keeps trying to reach the first.
constexpr DWORD kHandOverMillis = 5000;

std::wstring userName() {
  wchar_t name[257];
  DWORD size = 257;
  if (GetUserNameW(name, &size) && size > 1) return std::wstring(name, size - 1);
  return L"user";
}

// Waits for an overlapped call, or for `stop`; false when stopped or failed.
bool await(HANDLE file, OVERLAPPED& overlapped, HANDLE stop, DWORD& transferred) {
  HANDLE events[2] = {overlapped.hEvent, stop};
  if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
    CancelIo(file);
    GetOverlappedResult(file, &overlapped, &transferred, TRUE);
    return false;
  }
  return GetOverlappedResult(file, &overlapped, &transferred, FALSE) != 0;
}

}  // namespace

InstanceChannel::InstanceChannel(std::wstring_view appId) {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  // Local\ is this session's namespace; pipes have one namespace for the
  // whole machine, so the session and the user go into the name.
  mutexName_ = L"Local\\" + std::wstring(appId) + L".instance";
  pipeName_ = L"\\\\.\\pipe\\" + std::wstring(appId) + L"." + std::to_wstring(session) + L"." + userName();
}

InstanceChannel::InstanceChannel(std::wstring mutexName, std::wstring pipeName)
    : mutexName_(std::move(mutexName)), pipeName_(std::move(pipeName)) {}

InstanceChannel::~InstanceChannel() {
  if (stop_) SetEvent(stop_);
  if (server_.joinable()) server_.join();
  if (pipe_) CloseHandle(pipe_);
  if (stop_) CloseHandle(stop_);
  if (mutex_) CloseHandle(mutex_);
}

InstanceChannel::Role InstanceChannel::claim(std::string_view message) {
  const DWORD deadline = GetTickCount() + kHandOverMillis;
  for (;;) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName_.c_str());
    if (!mutex) {
      error_ = GetLastError();
      return Role::Failed;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      // Ours. The pipe comes next, before anything else, so a second start
      // finds it; the first instance flag keeps another server off the name.
      mutex_ = mutex;
      pipe_ = CreateNamedPipeW(pipeName_.c_str(),
                               PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                               1, 0, 64 * 1024, 0, nullptr);
      if (pipe_ == INVALID_HANDLE_VALUE) {
        pipe_ = nullptr;
        error_ = GetLastError();
        return Role::Failed;
      }
      return Role::Primary;
    }
    CloseHandle(mutex);
    if (handOver(message)) return Role::HandedOver;
    // The running copy may be between taking the mutex and making its pipe,
    // or on its way out (then the mutex is free on the next round).
    if (LONG(GetTickCount() - deadline) >= 0) {
      error_ = error_ ? error_ : ERROR_TIMEOUT;
      return Role::Failed;
    }
    Sleep(10);
  }
}

bool InstanceChannel::handOver(std::string_view message) {
  HANDLE pipe = CreateFileW(pipeName_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) {
    error_ = GetLastError();
    // Busy with another start's hand-over: wait for the pipe to be free.
    if (error_ == ERROR_PIPE_BUSY) WaitNamedPipeW(pipeName_.c_str(), kHandOverMillis);
    return false;
  }
  bool sent = true;
  while (!message.empty() && sent) {
    DWORD written = 0;
    sent = WriteFile(pipe, message.data(), DWORD(message.size()), &written, nullptr) != 0;
    message.remove_prefix(written);
  }
  if (!sent) error_ = GetLastError();
  CloseHandle(pipe);
  return sent;
}

void InstanceChannel::serve(std::function<void(std::string)> received) {
  if (!pipe_ || server_.joinable()) return;
  received_ = std::move(received);
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  server_ = std::thread([this] { run(); });
}

void InstanceChannel::run() {
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (;;) {
    ResetEvent(overlapped.hEvent);
    DWORD transferred = 0;
    if (!ConnectNamedPipe(pipe_, &overlapped)) {
      const DWORD error = GetLastError();
      if (error == ERROR_IO_PENDING) {
        if (!await(pipe_, overlapped, stop_, transferred)) break;
      } else if (error != ERROR_PIPE_CONNECTED && error != ERROR_NO_DATA) {
        // ERROR_NO_DATA: the start wrote and left before we connected; what it wrote is still there.
        DisconnectNamedPipe(pipe_);
        if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) break;
        continue;
      }
    }
    std::string message;
    char buffer[4096];
    bool stopped = false;
    for (;;) {
      ResetEvent(overlapped.hEvent);
      DWORD read = 0;
      if (!ReadFile(pipe_, buffer, sizeof buffer, &read, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) break;  // the writer closed: the message is whole
        if (!await(pipe_, overlapped, stop_, read)) {
          stopped = WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0;
          break;
        }
      }
      if (read == 0 && GetLastError() == ERROR_BROKEN_PIPE) break;
      message.append(buffer, read);
      if (message.size() > kMaxMessage) break;
    }
    DisconnectNamedPipe(pipe_);
    if (stopped) break;
    if (message.size() <= kMaxMessage && received_) received_(std::move(message));
  }
  CloseHandle(overlapped.hEvent);
}

}  // namespace orvalis::win

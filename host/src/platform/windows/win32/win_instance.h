#pragma once
// One running copy per user on Windows: a named mutex in the session's
// namespace marks the running copy, and a named pipe carries a second start's
// message to it. The pipe exists from the moment the mutex is held, so a
// hand-over that comes early waits for the first copy to serve it.

#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/windows/win32/win_error.h"

namespace orvalis::win {

class InstanceChannel {
 public:
  enum class Role { Primary, HandedOver, Failed };

  // Names derived from `appId`, this session and this user.
  explicit InstanceChannel(std::wstring_view appId);
  // Given names, for tests.
  InstanceChannel(std::wstring mutexName, std::wstring pipeName);
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;
  ~InstanceChannel();

  // Becomes the running copy, or delivers `message` to it. Failed (with
  // error()) when neither could be done.
  Role claim(std::string_view message);
  ErrorCode error() const { return error_; }

  // Primary only: calls `received` on a thread of its own with each
  // hand-over's bytes, until this object goes.
  void serve(std::function<void(std::string)> received);

  const std::wstring& pipeName() const { return pipeName_; }

 private:
  bool handOver(std::string_view message);
  void run();

  std::wstring mutexName_;
  std::wstring pipeName_;
  void* mutex_ = nullptr;
  void* pipe_ = nullptr;
  void* stop_ = nullptr;
  ErrorCode error_ = kOk;
  std::function<void(std::string)> received_;
  std::thread server_;
};

}  // namespace orvalis::win

/*
 * Checks that the first claim on a mutex and pipe name becomes primary and that a later claim
 * passes its message to it. The later claim comes either from a second channel in the same process
 * or from a child run of this same binary, which reports its role as its exit code. Messages reach
 * the primary's callback, which stores them in a locked list that the test thread waits on.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <mutex>

#include "platform/windows/win32/win_autostart.h"
#include "platform/windows/win32/win_instance.h"

using namespace orvalis::win;

namespace {

// Collects hand-overs from the server thread.
class Inbox {
 public:
  void put(std::string message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
    arrived_.notify_all();
  }
  // Waits for the `count`th message.
  std::vector<std::string> await(size_t count) {
    std::unique_lock lock(mutex_);
    // Gives up after 20 seconds and returns what has come, so a lost message fails the caller's
    // comparison instead of hanging the run.
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return messages_.size() >= count; });
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> messages_;
};

// Starts this test binary as a second start of the program; its exit code is the role it got.
DWORD secondStart(const std::wstring& mutex, const std::wstring& pipe, const std::wstring& message) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = commandLine(self, {L"--instance-child", mutex, pipe, message});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer. 99
  // means the child never started.
  if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 99;
  WaitForSingleObject(process.hProcess, 30000);
  // 98 stays only if the exit code can't be read. A child still running after the 30 seconds gives
  // 259 (STILL_ACTIVE).
  DWORD code = 98;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class WindowsSingleInstance : public testing::Test {
 protected:
  // The process id keeps parallel runs apart. This must be declared before the two names, which
  // are initialized from it.
  const std::wstring id =
      L"orvalis-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
  const std::wstring mutexName = L"Local\\" + id;
  const std::wstring pipeName = L"\\\\.\\pipe\\" + id;
};

}  // namespace

TEST_F(WindowsSingleInstance, ASecondClaimHandsOverToTheFirst) {
  InstanceChannel first(mutexName, pipeName);
  ASSERT_EQ(first.claim("unused"), InstanceChannel::Role::Primary);
  Inbox inbox;
  first.serve([&inbox](std::string m) { inbox.put(std::move(m)); });

  InstanceChannel second(mutexName, pipeName);
  EXPECT_EQ(second.claim(R"({"arguments":["orvalis.exe","--minimized"]})"),
            InstanceChannel::Role::HandedOver);
  EXPECT_EQ(inbox.await(1), std::vector<std::string>{R"({"arguments":["orvalis.exe","--minimized"]})"});
}

TEST_F(WindowsSingleInstance, HandOverBetweenProcessesWaitsForTheFirstToServe) {
  InstanceChannel first(mutexName, pipeName);
  ASSERT_EQ(first.claim(""), InstanceChannel::Role::Primary);
  // Not serving yet: the hand-over waits in the pipe.
  EXPECT_EQ(secondStart(mutexName, pipeName, L"first \u00E9"), DWORD(InstanceChannel::Role::HandedOver));
  Inbox inbox;
  first.serve([&inbox](std::string m) { inbox.put(std::move(m)); });
  // The wide U+00E9 given to the child arrives as its two UTF-8 bytes, C3 A9.
  EXPECT_EQ(inbox.await(1), std::vector<std::string>{"first \xC3\xA9"});
  // And the next start is served too.
  EXPECT_EQ(secondStart(mutexName, pipeName, L"again"), DWORD(InstanceChannel::Role::HandedOver));
  EXPECT_EQ(inbox.await(2), (std::vector<std::string>{"first \xC3\xA9", "again"}));
}

TEST_F(WindowsSingleInstance, TheNextStartAfterTheFirstEndedRuns) {
  {
    // The inner scope destroys the channel, which has to give up its claim even after serving.
    InstanceChannel first(mutexName, pipeName);
    ASSERT_EQ(first.claim(""), InstanceChannel::Role::Primary);
    first.serve([](std::string) {});
  }
  EXPECT_EQ(secondStart(mutexName, pipeName, L"x"), DWORD(InstanceChannel::Role::Primary));
  // The child has exited by now, so its own primary claim must not block this one.
  InstanceChannel again(mutexName, pipeName);
  EXPECT_EQ(again.claim(""), InstanceChannel::Role::Primary);
}

TEST(WindowsSingleInstanceNames, PerSessionAndUser) {
  InstanceChannel channel(L"com.kendrow.screenmonitor");
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  // Only the start is compared: in session 1 the base name is followed by ".1.", and what comes
  // after that is left open.
  EXPECT_TRUE(channel.pipeName().starts_with(L"\\\\.\\pipe\\com.kendrow.screenmonitor." +
                                             std::to_wstring(session) + L"."));
}

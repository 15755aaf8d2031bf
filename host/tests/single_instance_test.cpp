#include "platform/linux/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

using namespace orvalis;

TEST(InstanceMessage, RoundTripsAndRejectsJunk) {
  const InstanceMessage m{{"/usr/bin/orvalis", "--minimized", "ünï code"}, "/home/me/some dir"};
  const QByteArray line = encodeInstanceMessage(m);
  EXPECT_TRUE(line.endsWith('\n'));
  EXPECT_EQ(line.count('\n'), 1);
  const auto back = decodeInstanceMessage(line);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->arguments, m.arguments);
  EXPECT_EQ(back->workingDirectory, m.workingDirectory);
  for (const char* junk : {"", "[]", "{}", "{\"arguments\":1,\"workingDirectory\":\"/\"}", "nope"}) {
    EXPECT_FALSE(decodeInstanceMessage(junk).has_value()) << junk;
  }
}

// The second start runs elsewhere (a process in real life; a thread here, with its own objects).
// The first serves hand-overs from `acceptAfterMs` on, as a first start does once its toolkit is up.
void expectHandOver(int acceptAfterMs) {
  QTemporaryDir folder;
  SingleInstance first(folder.path(), "com.example.test");
  ASSERT_EQ(first.claim({{"a"}, "/"}), SingleInstance::Role::Primary);
  std::optional<InstanceMessage> received;
  first.onMessage([&](const InstanceMessage& m) { received = m; });

  std::atomic<int> role{-1};
  QThread* second = QThread::create([&] {
    SingleInstance other(folder.path(), "com.example.test");
    role = int(other.claim({{"orvalis", "--minimized"}, "/work"}));
  });
  second->start();
  QThread::msleep(acceptAfterMs);
  EXPECT_EQ(role, -1) << "the second start must wait for the first to take its message";
  first.acceptHandOvers();
  const QDeadlineTimer deadline(8000);
  while (role == -1 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  second->wait();
  delete second;
  EXPECT_EQ(role, int(SingleInstance::Role::HandedOver));
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->arguments, (QStringList{"orvalis", "--minimized"}));
  EXPECT_EQ(received->workingDirectory, "/work");
}

TEST(SingleInstance, ASecondClaimHandsItsCommandLineToTheFirst) { expectHandOver(0); }

TEST(SingleInstance, AStartDuringTheFirstOnesStartHandsOverOnceTheFirstServes) {
  // The first holds the lock and the socket long before it serves; the second's message waits.
  expectHandOver(700);
}

TEST(SingleInstance, ASecondStartWhoseFirstNeverAnswersStillEnds) {
  QTemporaryDir folder;
  SingleInstance first(folder.path(), "com.example.test");
  ASSERT_EQ(first.claim({{"a"}, "/"}), SingleInstance::Role::Primary);
  // No acceptHandOvers(): a hung first instance. The second gives up after its deadline.
  SingleInstance other(folder.path(), "com.example.test");
  QElapsedTimer took;
  took.start();
  EXPECT_EQ(other.claim({{"orvalis"}, "/"}), SingleInstance::Role::HandedOver);
  EXPECT_LT(took.elapsed(), 10000);
}

TEST(SingleInstance, ALockLeftByADeadProcessIsTakenOver) {
  QTemporaryDir folder;
  {
    // A lock file naming a process that no longer runs (and a stale socket file).
    QFile lock(folder.filePath("com.example.test.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\norvalis\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QFile sock(folder.filePath("com.example.test.sock"));
    ASSERT_TRUE(sock.open(QIODevice::WriteOnly));
  }
  {
    SingleInstance instance(folder.path(), "com.example.test");
    EXPECT_EQ(instance.claim({{"a"}, "/"}), SingleInstance::Role::Primary);
    instance.acceptHandOvers();
    EXPECT_TRUE(QFileInfo(instance.socketPath()).exists());
  }
  // Nothing is left behind for the next start to stumble on.
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("com.example.test.sock")));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("com.example.test.lock")));
}

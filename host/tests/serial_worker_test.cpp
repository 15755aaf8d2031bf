/*
 * Checks that SerialWorker runs jobs one after another on a thread other than the caller's and
 * hands the replies back on the caller's thread. A reply arrives through the caller's event loop,
 * so the tests must spin that loop before they look at results. The last test passes archive
 * commands through the worker, from the registry to the disk and back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <vector>

#include "archive_test_platform.h"
#include "core/archive/archive_commands.h"
#include "core/commands/serial_worker.h"

namespace orvalis {
namespace {

// Spins the event loop until `done` holds or 10 s pass.
template <typename Done>
bool spinUntil(Done done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition met in the last round still counts when the time has run out.
  return done();
}

TEST(SerialWorker, RunsJobsOneAtATimeInOrderAwayFromTheCallerAndAnswersOnIt) {
  SerialWorker worker;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::vector<int> answers;
  std::vector<QThread*> answeredOn;
  // Sized up front: a job writes its own slot, and the vector never grows while the other thread
  // uses it.
  std::vector<QThread*> ranOn(5, nullptr);
  for (int i = 0; i < 5; ++i) {
    worker.run(
        [&, i]() -> CommandResult {
          // fetch_add returns the value before the addition, so anything but 0 means another job
          // is still between its two counter steps.
          if (running.fetch_add(1) != 0) overlapped = true;
          ranOn[i] = QThread::currentThread();
          // Keeps the job inside the counted stretch long enough for an overlap to show.
          QThread::msleep(20);
          running.fetch_sub(1);
          return QJsonValue(i);
        },
        [&](CommandResult r) {
          // Needs no lock, since replies run on the thread that reads the vector.
          answers.push_back(r.value().toInt());
          answeredOn.push_back(QThread::currentThread());
        });
  }
  // Nothing answers before the caller's event loop runs.
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(spinUntil([&] { return answers.size() == 5; }));
  EXPECT_EQ(answers, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(overlapped);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(ranOn[i], QThread::currentThread());
    EXPECT_EQ(answeredOn[i], QThread::currentThread());
  }
}

// The scope closes soon after the first job starts, while that job still sleeps. The destructor
// has to wait for it, because the job writes to locals of this test.
TEST(SerialWorker, DestroyedWithJobsWaitingFinishesTheRunningOneAndAnswersNone) {
  std::atomic<int> started{0};
  std::atomic<int> ran{0};
  int answered = 0;
  {
    SerialWorker worker;
    for (int i = 0; i < 3; ++i) {
      worker.run(
          [&]() -> CommandResult {
            started.fetch_add(1);
            QThread::msleep(50);
            ran.fetch_add(1);
            return QJsonValue(true);
          },
          [&](CommandResult) { ++answered; });
    }
    while (started.load() == 0) QThread::msleep(1);
  }
  // Gives a reply that was already queued its chance to run, so a count of 0 means it was dropped
  // and not merely late.
  QCoreApplication::processEvents();
  EXPECT_GE(ran.load(), 1);
  EXPECT_LT(ran.load(), 3);
  EXPECT_EQ(answered, 0);
}

TEST(SerialWorker, ArchiveWritesThroughItKeepTheirResultsAndErrors) {
  QTemporaryDir temp;
  testing::ScriptedArchivePlatform platform(temp.filePath(QStringLiteral("config")));
  ArchiveState state;
  CommandRegistry registry;
  SerialWorker worker;
  registerArchiveCommands(registry, state, platform,
                          [&worker](std::function<CommandResult()> job, Reply reply) {
                            worker.run(std::move(job), std::move(reply));
                          });
  const QString folder = temp.filePath(QStringLiteral("archive"));
  std::optional<CommandResult> set;
  registry.dispatch(
      {QStringLiteral("archive_set_folder"), QJsonObject{{QStringLiteral("folder"), folder}}, {}, false, {}},
      [&](CommandResult r) { set.emplace(std::move(r)); });
  // Checked without spinning the loop: setting the folder answers within dispatch.
  ASSERT_TRUE(set && set->ok());

  auto write = [&](const QString& path) {
    CommandRequest request{QStringLiteral("archive_write_file"), {}, QByteArray("hello"), true, {}};
    request.headers.insert(QStringLiteral("x-archive-path"), path);
    // Shared with the reply, which runs after this lambda has returned.
    auto answer = std::make_shared<std::optional<CommandResult>>();
    registry.dispatch(request, [answer](CommandResult r) { answer->emplace(std::move(r)); });
    return answer;
  };
  // The header is percent-encoded: %20 becomes a space in the folder name checked below.
  auto good = write(QStringLiteral("Ada%20(VM%201)/2024-05-01/Recordings/x.webm"));
  auto bad = write(QStringLiteral("a/../b"));
  EXPECT_FALSE(good->has_value());  // answered later, from the event loop
  ASSERT_TRUE(spinUntil([&] { return good->has_value() && bad->has_value(); }));
  ASSERT_TRUE((*good)->ok()) << (*good)->error().toStdString();
  EXPECT_EQ((**good).value().toObject().value(QStringLiteral("size")).toInt(), 5);
  EXPECT_TRUE(
      QFile::exists(QDir(folder).filePath(QStringLiteral("Ada (VM 1)/2024-05-01/Recordings/x.webm"))));
  EXPECT_EQ((*bad)->error(), QStringLiteral("unsafe path segment: \"..\""));
}

}  // namespace
}  // namespace orvalis

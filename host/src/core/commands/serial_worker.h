#pragma once
// Runs jobs one at a time, in order, on a thread of its own, and delivers each
// job's result back on the thread that made the worker (through its event
// loop). The archive writes use it so that a write, its flushes and its
// read-back never hold up the window or the command channel, while two writes
// still never interleave.
//
//   SerialWorker worker;
//   worker.run([] { return slowWrite(); }, [](CommandResult r) { answer(r); });
//
// The destructor waits for the job that is running and drops the ones not yet
// started (their replies are never called).

#include <QObject>
#include <QThreadPool>
#include <functional>

#include "core/commands/command_registry.h"

namespace orvalis {

class SerialWorker : public QObject {
  Q_OBJECT
 public:
  explicit SerialWorker(QObject* parent = nullptr);
  ~SerialWorker() override;

  void run(std::function<CommandResult()> job, Reply reply);

 private:
  QThreadPool pool_;
};

}  // namespace orvalis

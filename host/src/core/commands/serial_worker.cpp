#include "core/commands/serial_worker.h"

#include <QMetaObject>
#include <memory>

namespace orvalis {

SerialWorker::SerialWorker(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
  // One thread kept for the whole run: a pass writes hundreds of files in a row.
  pool_.setExpiryTimeout(-1);
}

SerialWorker::~SerialWorker() {
  pool_.clear();
  pool_.waitForDone();
}

void SerialWorker::run(std::function<CommandResult()> job, Reply reply) {
  // The destructor waits for a running job, so `this` outlives it; a reply still queued
  // when the worker goes is discarded with it.
  pool_.start([this, job = std::move(job), reply = std::move(reply)]() mutable {
    auto result = std::make_shared<CommandResult>(job());
    QMetaObject::invokeMethod(
        this, [result, reply = std::move(reply)] { reply(std::move(*result)); }, Qt::QueuedConnection);
  });
}

}  // namespace orvalis

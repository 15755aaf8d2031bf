#include "platform/linux/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace orvalis {

namespace {
constexpr int kHandOverMs = 5000;
}

QString userRuntimeFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

SingleInstance::SingleInstance(const QString& folder, const QString& appId)
    : socketPath_(QDir(folder).filePath(appId + QStringLiteral(".sock"))),
      lock_(QDir(folder).filePath(appId + QStringLiteral(".lock"))) {
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_.setStaleLockTime(0);
}

SingleInstance::Role SingleInstance::claim(const InstanceMessage& message) {
  if (!lock_.tryLock(0)) {
    if (lock_.error() == QLockFile::LockFailedError) {
      if (!handOver(message)) {
        std::fprintf(stderr, "orvalis: another instance holds the lock but did not answer\n");
      }
      return Role::HandedOver;
    }
    // The lock cannot be made at all (no runtime folder?): run rather than refuse.
    std::fprintf(stderr, "orvalis: single-instance lock unavailable, running anyway\n");
  }
  QLocalServer::removeServer(socketPath_);  // left over from a copy that died
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath_)) {
    std::fprintf(stderr, "orvalis: cannot listen for later starts: %s\n", qPrintable(server_.errorString()));
  }
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
  return Role::Primary;
}

bool SingleInstance::handOver(const InstanceMessage& message) {
  // The running copy may still be starting up: keep trying for a while.
  const QDeadlineTimer deadline(kHandOverMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(500)) {
      socket.write(encodeInstanceMessage(message));
      if (!socket.waitForBytesWritten(1000)) return false;
      // Wait for the acknowledgement so that the hand-over is done before this process ends.
      while (!socket.canReadLine() &&
             socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
      }
      return socket.canReadLine();
    }
    QThread::msleep(50);
  }
  return false;
}

void SingleInstance::serve() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64 * 1024) socket->abort();
        return;
      }
      const auto message = decodeInstanceMessage(socket->readLine(64 * 1024));
      socket->write("ok\n");
      socket->flush();
      socket->disconnectFromServer();
      if (message && handler_) handler_(*message);
    });
  }
}

}  // namespace orvalis

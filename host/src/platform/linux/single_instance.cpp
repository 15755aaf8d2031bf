#include "platform/linux/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvalis {

namespace {
constexpr int kHandOverMs = 5000;

bool socketAddress(const QString& path, sockaddr_un& address) {
  const QByteArray name = QFile::encodeName(path);
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (name.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  return true;
}

// Plain sockets: neither side may need the toolkit's event loop this early.
int listenAt(const QString& path) {
  sockaddr_un address;
  if (!socketAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(address.sun_path);             // left over from a copy that died; the lock is ours
  const mode_t previous = ::umask(0077);  // this user's only
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

// One attempt: connect, send the line, wait for the acknowledgement so that the
// hand-over is done before this process ends. Nothing to connect to yet: false, try again.
enum class Attempt { Done, NoAnswer, NotListening };
Attempt sendOnce(const QString& path, const QByteArray& line, const QDeadlineTimer& deadline) {
  sockaddr_un address;
  if (!socketAddress(path, address)) return Attempt::NoAnswer;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Attempt::NoAnswer;
  Attempt result = Attempt::NoAnswer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    result = Attempt::NotListening;
  } else {
    qsizetype sent = 0;
    while (sent < line.size() && waitFor(fd, POLLOUT, deadline)) {
      const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) sent += n;
    }
    QByteArray answer;
    while (sent == line.size() && !answer.contains('\n') && waitFor(fd, POLLIN, deadline)) {
      char buffer[64];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) answer.append(buffer, n);
    }
    if (answer.contains('\n')) result = Attempt::Done;
  }
  ::close(fd);
  return result;
}

bool handOver(const QString& path, const InstanceMessage& message) {
  // The running copy may be between taking the lock and listening: keep trying for a while.
  const QDeadlineTimer deadline(kHandOverMs);
  const QByteArray line = encodeInstanceMessage(message);
  while (!deadline.hasExpired()) {
    switch (sendOnce(path, line, deadline)) {
      case Attempt::Done:
        return true;
      case Attempt::NoAnswer:
        return false;
      case Attempt::NotListening:
        QThread::msleep(50);
        break;
    }
  }
  return false;
}
}  // namespace

QString userRuntimeFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

SingleInstance::SingleInstance(const QString& folder, const QString& appId)
    : socketPath_(QDir(folder).filePath(appId + QStringLiteral(".sock"))),
      lock_(QDir(folder).filePath(appId + QStringLiteral(".lock"))) {
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  if (listening_ >= 0) ::close(listening_);
  // The server adopted a socket it did not name, so it leaves the file behind: the primary removes it.
  if (lock_.isLocked()) QFile::remove(socketPath_);
}

SingleInstance::Role SingleInstance::claim(const InstanceMessage& message) {
  if (!lock_.tryLock(0)) {
    if (lock_.error() == QLockFile::LockFailedError) {
      if (!handOver(socketPath_, message)) {
        std::fprintf(stderr, "orvalis: another instance holds the lock but did not answer\n");
      }
      return Role::HandedOver;
    }
    // The lock cannot be made at all (no runtime folder?): run rather than refuse.
    std::fprintf(stderr, "orvalis: single-instance lock unavailable, running anyway\n");
  }
  listening_ = listenAt(socketPath_);
  if (listening_ < 0) {
    std::fprintf(stderr, "orvalis: cannot listen for later starts: %s\n", std::strerror(errno));
  }
  return Role::Primary;
}

void SingleInstance::acceptHandOvers() {
  if (listening_ < 0) return;
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
  if (server_.listen(listening_)) {
    listening_ = -1;  // the server owns it now
  } else {
    std::fprintf(stderr, "orvalis: cannot serve later starts: %s\n", qPrintable(server_.errorString()));
  }
}

void SingleInstance::serve() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64 * 1024) socket->abort();
        return;
      }
      const auto message = decodeInstanceMessage(socket->readLine(64 * 1024));
      socket->write("ok\n");
      socket->flush();
      socket->disconnectFromServer();
      if (message && handler_) handler_(*message);
    };
    connect(socket, &QLocalSocket::readyRead, socket, read);
  }
}

}  // namespace orvalis

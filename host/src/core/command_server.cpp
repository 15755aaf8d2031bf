/*
 * Listens on the loop-back address and hands each incoming socket to a connection object. The
 * secret is made once at construction, while the port, and with it origin(), is known only after
 * listen() succeeds.
 */
#include "core/command_server.h"

#include <QHostAddress>
#include <QRandomGenerator>

#include "core/command_connection.h"

namespace orvalis {

namespace {
QByteArray makeSecret() {
  // Eight 32-bit words are 32 random bytes, or 64 hexadecimal characters.
  quint32 words[8];
  QRandomGenerator::system()->fillRange(words);
  return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}
}  // namespace

CommandServer::CommandServer(const CommandRegistry& registry, QString allowedOrigin, QObject* parent)
    : QObject(parent), registry_(registry), allowedOrigin_(std::move(allowedOrigin)), secret_(makeSecret()) {
  connect(&server_, &QTcpServer::newConnection, this, &CommandServer::accept);
}

Status CommandServer::listen() {
  // Port 0 lets the system pick a free port.
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    return fail(QStringLiteral("command channel cannot listen: %1").arg(server_.errorString()));
  }
  return okStatus();
}

QString CommandServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void CommandServer::accept() {
  // One signal can stand for several waiting connections.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    new CommandConnection(socket, *this);
  }
}

}  // namespace orvalis

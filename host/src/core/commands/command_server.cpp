#include "core/commands/command_server.h"

#include <QHostAddress>
#include <QRandomGenerator>

#include "core/commands/command_connection.h"

namespace orvalis {

namespace {
QByteArray makeSecret() {
  quint32 words[8];
  QRandomGenerator::system()->fillRange(words);
  return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}
}  // namespace

CommandServer::CommandServer(const CommandRegistry& registry, QString allowedOrigin,
                             CommandServerLimits limits, QObject* parent)
    : QObject(parent),
      registry_(registry),
      allowedOrigin_(std::move(allowedOrigin)),
      secret_(makeSecret()),
      limits_(limits) {
  connect(&server_, &QTcpServer::newConnection, this, &CommandServer::accept);
}

Status CommandServer::listen() {
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    return fail(QStringLiteral("command channel cannot listen: %1").arg(server_.errorString()));
  }
  return okStatus();
}

QString CommandServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void CommandServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    new CommandConnection(socket, *this);
  }
}

void CommandServer::startWaiting(CommandConnection* connection) {
  stopWaiting(connection);
  waiting_.push_back(connection);
  // Dropping the oldest keeps room for a new caller, so a flood of half-sent
  // heads delays a real call by nothing.
  while (int(waiting_.size()) > std::max(1, limits_.maxWaitingForHead)) {
    CommandConnection* oldest = waiting_.front();
    waiting_.pop_front();
    oldest->drop();
  }
}

void CommandServer::stopWaiting(CommandConnection* connection) { waiting_.remove(connection); }

}  // namespace orvalis

/*
 * Listens on the loop-back interface, wraps each accepted socket in a connection object and tracks
 * which connections await a request head. startWaiting and stopWaiting keep that list; each new
 * wait applies the waiting-room rules and may drop others. Entries are appended with the current
 * clock reading, which keeps the list oldest first, as those rules require.
 */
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
  clock_.start();
  connect(&server_, &QTcpServer::newConnection, this, &CommandServer::accept);
}

Status CommandServer::listen() {
  // Port 0 lets the system pick a free port, so origin() is useful only after this succeeds.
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
  // Removing any earlier entry keeps one per connection and restarts its wait at the back with its
  // present trust.
  stopWaiting(connection);
  waiting_.push_back({connection, clock_.elapsed(), connection->trusted()});
  // The rules decide who yields, so a flood of half-sent heads pushes out only
  // its own older members, never the page's connections.
  std::vector<WaitingConnection> room;
  room.reserve(waiting_.size());
  for (const Waiting& w : waiting_) room.push_back({w.sinceMs, w.trusted});
  const WaitingRoomRules rules{limits_.maxWaitingForHead, qint64(limits_.freshFor.count()),
                               limits_.maxStrangersWaiting};
  const std::vector<std::size_t> drop = connectionsToDrop(room, clock_.elapsed(), rules);
  if (drop.empty()) return;
  std::vector<CommandConnection*> dropped;
  // Counts positions as they were before any erasure: dropping 0 and 2 of three entries keeps the
  // middle one.
  std::size_t index = 0;
  auto next = drop.begin();
  for (auto it = waiting_.begin(); it != waiting_.end() && next != drop.end(); ++index) {
    if (index == *next) {
      dropped.push_back(it->connection);
      it = waiting_.erase(it);
      ++next;
    } else {
      ++it;
    }
  }
  // Done after the walk, so a drop that changes waiting_ cannot upset the iterator.
  for (CommandConnection* c : dropped) c->drop();
}

void CommandServer::stopWaiting(CommandConnection* connection) {
  waiting_.remove_if([connection](const Waiting& w) { return w.connection == connection; });
}

}  // namespace orvalis

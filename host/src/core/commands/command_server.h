#pragma once
// The loop-back form of the native-command channel: a small HTTP/1.1 server on
// 127.0.0.1 with a random port and a per-run secret. Only the packaged origin
// may call it, and only with the secret; each request is one command.
//
//   POST /invoke/<command>
//   x-orvalis-secret: <secret>
//   content-type: application/json (args) | application/octet-stream (raw bytes)
//   any other headers are handed to the command (names in lower case)
//
// 200 with the JSON result, or an error status with the error text (text/plain).

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <list>

#include "core/commands/command_registry.h"
#include "core/commands/waiting_room.h"
#include "core/result.h"

namespace orvalis {

inline constexpr auto kSecretHeader = "x-orvalis-secret";

class CommandConnection;

// What a caller who has not shown the secret may hold, so that half-sent
// requests cannot starve the page's own calls.
struct CommandServerLimits {
  // A request head (or, between requests, the next one) must arrive within this.
  std::chrono::milliseconds headTimeout{10000};
  // An authorised body may pause this long between bytes.
  std::chrono::milliseconds bodyIdleTimeout{30000};
  // While more connections without the secret wait for a complete head, the
  // longest waiting of those past `freshFor` is dropped.
  int maxWaitingForHead = 64;
  // A connection that has just started waiting is not dropped for newer ones.
  std::chrono::milliseconds freshFor{1000};
  // Connections without the secret waiting at all; newcomers past it are closed.
  int maxStrangersWaiting = 512;
};

class CommandServer : public QObject {
  Q_OBJECT
 public:
  // Bodies beyond this are refused before anything is allocated.
  static constexpr qint64 kMaxBodyBytes = qint64(4) << 30;

  CommandServer(const CommandRegistry& registry, QString allowedOrigin, CommandServerLimits limits = {},
                QObject* parent = nullptr);

  Status listen();
  quint16 port() const { return server_.serverPort(); }
  // http://127.0.0.1:PORT, for the page's connection sources.
  QString origin() const;
  QByteArray secret() const { return secret_; }
  QString allowedOrigin() const { return allowedOrigin_; }
  const CommandRegistry& registry() const { return registry_; }
  const CommandServerLimits& limits() const { return limits_; }
  // How many connections wait for a complete head now.
  int waitingForHead() const { return int(waiting_.size()); }

 private:
  friend class CommandConnection;
  void accept();
  // A connection starts or stops waiting for a request head.
  void startWaiting(CommandConnection* connection);
  void stopWaiting(CommandConnection* connection);

  const CommandRegistry& registry_;
  const QString allowedOrigin_;
  const QByteArray secret_;
  const CommandServerLimits limits_;
  struct Waiting {
    CommandConnection* connection;
    qint64 sinceMs;
    bool trusted;
  };
  QElapsedTimer clock_;
  // Oldest first. Declared before server_, which owns the sockets: connections
  // leave this list as server_ destroys them.
  std::list<Waiting> waiting_;
  QTcpServer server_;
};

}  // namespace orvalis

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
#include <QObject>
#include <QString>
#include <QTcpServer>

#include "core/command_registry.h"
#include "core/result.h"

namespace orvalis {

inline constexpr auto kSecretHeader = "x-orvalis-secret";

class CommandServer : public QObject {
  Q_OBJECT
 public:
  // Bodies beyond this are refused before anything is allocated.
  static constexpr qint64 kMaxBodyBytes = qint64(4) << 30;

  CommandServer(const CommandRegistry& registry, QString allowedOrigin, QObject* parent = nullptr);

  Status listen();
  quint16 port() const { return server_.serverPort(); }
  // http://127.0.0.1:PORT, for the page's connection sources.
  QString origin() const;
  QByteArray secret() const { return secret_; }
  QString allowedOrigin() const { return allowedOrigin_; }
  const CommandRegistry& registry() const { return registry_; }

 private:
  void accept();

  const CommandRegistry& registry_;
  const QString allowedOrigin_;
  const QByteArray secret_;
  QTcpServer server_;
};

}  // namespace orvalis

#pragma once
// One keep-alive connection of the command channel: reads a request head,
// checks who is calling before reading any body, reads the body into a buffer
// that grows as bytes arrive (never on the announced length alone), runs the
// command and answers. A head that does not arrive in time, or a body that
// stalls, ends the connection.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>
#include <vector>

#include "core/commands/http_head.h"

namespace orvalis {

class CommandServer;
using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

class CommandConnection : public QObject {
  Q_OBJECT
 public:
  CommandConnection(QTcpSocket* socket, CommandServer& server);
  ~CommandConnection() override;

  // Ends the connection at once, without an answer (the server's cap on
  // connections waiting for a head).
  void drop();
  // It has made a request that carried the secret: the page's own connection.
  bool trusted() const { return trusted_; }

 private:
  enum class Phase { Head, Body, Running };

  void waitForHead();
  void stopWaitingForHead();
  void onTimeout();
  void growBodyFor(qint64 more);
  void onReadyRead();
  void readHead();
  void readBody();
  void startRequest(const HttpRequestHead& head);
  void runCommand();
  QByteArray refusal(const HttpRequestHead& head) const;
  void respond(int status, const QByteArray& contentType, const QByteArray& body,
               const HeaderList& extra = {});
  void respondText(int status, const QString& text);
  HeaderList corsHeaders() const;

  QTcpSocket* socket_;
  CommandServer& server_;
  QTimer timer_;
  Phase phase_ = Phase::Head;
  QByteArray headBuffer_;
  HttpRequestHead head_;
  QByteArray body_;
  qint64 bodyLength_ = 0;
  bool closeAfterResponse_ = false;
  bool trusted_ = false;
  // ORVALIS_TRACE_COMMANDS=1: when the head came, when the body was complete.
  QElapsedTimer traceClock_;
  qint64 bodyDoneAt_ = 0;
};

}  // namespace orvalis

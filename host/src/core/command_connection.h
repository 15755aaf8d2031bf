#pragma once
// One keep-alive connection of the command channel: reads a request head,
// checks who is calling before reading any body, streams the body into one
// buffer of the announced size, runs the command and answers.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <utility>
#include <vector>

#include "core/http_head.h"

namespace orvalis {

class CommandServer;
using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

class CommandConnection : public QObject {
  Q_OBJECT
 public:
  CommandConnection(QTcpSocket* socket, const CommandServer& server);

 private:
  enum class Phase { Head, Body, Running };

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
  const CommandServer& server_;
  Phase phase_ = Phase::Head;
  QByteArray headBuffer_;
  HttpRequestHead head_;
  QByteArray body_;
  qint64 bodyRead_ = 0;
  bool closeAfterResponse_ = false;
};

}  // namespace orvalis

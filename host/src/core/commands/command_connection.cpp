/*
 * Serves one socket, one request at a time. Incoming bytes drive a loop through three phases: the
 * head is collected and parsed, the request is checked and its body gathered up to the announced
 * length, and the command is dispatched through the server's registry. Nothing is read while a
 * command runs, so answers keep the order of the requests. Every answer goes through respond(),
 * which either closes the connection or waits for the next head. One timer serves both the wait
 * for a head and the pauses within a body.
 */
#include "core/commands/command_connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <cstdio>

#include "core/commands/command_server.h"

namespace orvalis {

namespace {

constexpr qsizetype kMaxHeadBytes = 64 * 1024;
const QByteArray kInvokePrefix = "/invoke/";

QByteArray statusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 411:
      return "Length Required";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a guess was right.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Scalars are valid payloads and results too, so JSON goes through a one-element array.
Result<QJsonValue> parseJsonValue(const QByteArray& text) {
  if (text.trimmed().isEmpty()) return QJsonValue(QJsonValue::Null);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
  // The size check catches text that is valid only inside the added brackets: "1,2" would parse as
  // an array of two.
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
    return fail(QStringLiteral("the payload is not valid JSON"));
  }
  return doc.array().at(0);
}

QByteArray serializeJsonValue(const QJsonValue& value) {
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // Drops the added brackets again: [true] becomes true.
  return wrapped.mid(1, wrapped.size() - 2);
}

// A debug switch for measuring the channel from the host's side: one line per
// command on stderr (name, body size, time to receive the body, time to run).
bool tracing() {
  // Read once, on first use; later changes to the variable have no effect.
  static const bool on = qEnvironmentVariableIntValue("ORVALIS_TRACE_COMMANDS") == 1;
  return on;
}

// Limits what may be echoed into a response header. Line breaks and colons are refused, so the
// value cannot start a header line of its own.
bool isHeaderList(const QByteArray& s) {
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == ',' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// The socket is the parent, so deleting the socket after a disconnect deletes this object too.
CommandConnection::CommandConnection(QTcpSocket* socket, CommandServer& server)
    : QObject(socket), socket_(socket), server_(server) {
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CommandConnection::onTimeout);
  connect(socket_, &QTcpSocket::readyRead, this, &CommandConnection::onReadyRead);
  connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
  waitForHead();
  // Bytes that came before the signal was connected would not be announced again.
  if (socket_->bytesAvailable() > 0) onReadyRead();
}

// The peer can disconnect while a head is still awaited, so the wait has to end here too.
CommandConnection::~CommandConnection() { server_.stopWaiting(this); }

// Starts the time limit for a complete head. Arriving bytes do not restart it, unlike the body's
// timer, so a head sent in tiny pieces still runs out of time.
void CommandConnection::waitForHead() {
  phase_ = Phase::Head;
  timer_.start(server_.limits().headTimeout);
  server_.startWaiting(this);
}

void CommandConnection::stopWaitingForHead() {
  timer_.stop();
  server_.stopWaiting(this);
}

void CommandConnection::drop() {
  stopWaitingForHead();
  // Set before abort(), which can emit signals at once; onReadyRead() then finds nothing to do.
  phase_ = Phase::Running;  // nothing more is read
  body_ = QByteArray();
  headBuffer_ = QByteArray();
  socket_->abort();
  socket_->deleteLater();
}

// Tells an idle connection, closed without an answer, from a request that stopped halfway, which
// gets a 408. The latter must close as well, because its late bytes would otherwise be taken for a
// new head.
void CommandConnection::onTimeout() {
  if (phase_ == Phase::Head && headBuffer_.isEmpty() && socket_->bytesAvailable() == 0) {
    // An idle kept-alive connection: close it quietly, the page opens another.
    stopWaitingForHead();
    phase_ = Phase::Running;
    socket_->disconnectFromHost();
    return;
  }
  if (phase_ == Phase::Running) return;
  closeAfterResponse_ = true;
  respondText(408, phase_ == Phase::Head ? QStringLiteral("the request head took too long")
                                         : QStringLiteral("the request body stalled"));
}

void CommandConnection::onReadyRead() {
  // A request is answered before the next one on this connection is read.
  while (phase_ != Phase::Running && socket_->state() == QAbstractSocket::ConnectedState) {
    const Phase before = phase_;
    const qint64 availableBefore = socket_->bytesAvailable() + headBuffer_.size();
    if (phase_ == Phase::Head) readHead();
    // Tested again in the same pass because readHead() may just have entered the body phase. A
    // request with an empty body has to run now, as no further bytes may come to trigger it.
    if (phase_ == Phase::Body) readBody();
    // Stops when a pass neither changed the phase nor used up bytes. The byte count is needed
    // because a command that answers at once brings the phase back to Head within one pass. Moving
    // bytes from the socket to headBuffer_ leaves the sum equal and does not count as progress.
    if (phase_ == before && socket_->bytesAvailable() + headBuffer_.size() == availableBefore) break;
  }
}

void CommandConnection::readHead() {
  // Leaves room for the four bytes of the blank line, so at most 65540 bytes are held while
  // looking for the end of a head.
  headBuffer_ += socket_->read(kMaxHeadBytes + 4 - headBuffer_.size());
  const qsizetype end = headBuffer_.indexOf("\r\n\r\n");
  if (end < 0) {
    if (headBuffer_.size() > kMaxHeadBytes) {
      closeAfterResponse_ = true;
      respondText(431, QStringLiteral("request head too large"));
    }
    return;
  }
  const QByteArray headText = headBuffer_.left(end);
  headBuffer_.remove(0, end + 4);  // what follows belongs to the body
  stopWaitingForHead();
  auto head = parseRequestHead(headText);
  if (!head) {
    // Without a readable head there is no telling where the next request starts.
    closeAfterResponse_ = true;
    respondText(400, head.error());
    return;
  }
  startRequest(head.value());
}

QByteArray CommandConnection::refusal(const HttpRequestHead& head) const {
  if (head.header("host") != QStringLiteral("127.0.0.1:%1").arg(server_.port()).toLatin1()) {
    return "unexpected host";
  }
  if (head.header("origin") != server_.allowedOrigin().toUtf8()) return "origin not allowed";
  return {};
}

// The order of the checks matters: first whether the body's length can be known, then who is
// calling, then the preflight, and only then the method and the secret. A browser's preflight
// cannot carry the secret, so OPTIONS has to be answered before that check.
void CommandConnection::startRequest(const HttpRequestHead& head) {
  head_ = head;
  if (tracing()) traceClock_.start();
  // Set afresh for each request; the checks below can only turn it on.
  closeAfterResponse_ = head_.header("connection").toLower() == "close";
  if (head_.headers.contains("transfer-encoding")) {
    closeAfterResponse_ = true;
    respondText(411, QStringLiteral("a content length is required"));
    return;
  }
  bool lengthOk = true;
  const QByteArray lengthText = head_.header("content-length");
  // A missing length counts as 0 here so that a preflight gets through; a POST without one is
  // refused further down.
  const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
  if (!lengthOk || length < 0) {
    closeAfterResponse_ = true;
    respondText(400, QStringLiteral("bad content length"));
    return;
  }
  // Whatever follows is refused without reading its body, so the connection cannot be reused.
  if (const QByteArray why = refusal(head_); !why.isEmpty()) {
    closeAfterResponse_ = true;
    respondText(403, QString::fromLatin1(why));
    return;
  }
  if (head_.method == "OPTIONS") {
    // A preflight's body is not read, and its bytes would be mistaken for the next head.
    if (length != 0) closeAfterResponse_ = true;
    auto extra = corsHeaders();
    extra.emplace_back("Access-Control-Allow-Methods", "POST");
    const QByteArray requested = head_.header("access-control-request-headers");
    if (!requested.isEmpty() && isHeaderList(requested))
      extra.emplace_back("Access-Control-Allow-Headers", requested);
    extra.emplace_back("Access-Control-Max-Age", "7200");
    if (head_.headers.contains("access-control-request-private-network")) {
      extra.emplace_back("Access-Control-Allow-Private-Network", "true");
    }
    respond(204, {}, {}, extra);
    return;
  }
  if (head_.method != "POST") {
    closeAfterResponse_ = true;
    respondText(405, QStringLiteral("only POST runs commands"));
    return;
  }
  if (!equalInConstantTime(head_.header(kSecretHeader), server_.secret())) {
    closeAfterResponse_ = true;
    respondText(403, QStringLiteral("missing or wrong secret"));
    return;
  }
  trusted_ = true;
  if (lengthText.isEmpty()) {
    closeAfterResponse_ = true;
    respondText(411, QStringLiteral("a content length is required"));
    return;
  }
  if (length > CommandServer::kMaxBodyBytes) {
    closeAfterResponse_ = true;
    respondText(413, QStringLiteral("the body is too large"));
    return;
  }
  // The announced length is only a promise: memory follows the bytes that came.
  body_ = QByteArray();
  bodyLength_ = length;
  phase_ = Phase::Body;
  // Limits the pause between bytes, not the whole upload: readBody() restarts it whenever the body
  // grows.
  timer_.start(server_.limits().bodyIdleTimeout);
}

// Makes room for `more` bytes, which callers keep within the announced length. With 10 bytes
// announced and a capacity of 4, needing 5 reserves 8, and needing 9 then reserves 10 instead of
// 16.
void CommandConnection::growBodyFor(qint64 more) {
  const qint64 needed = body_.size() + more;
  if (body_.capacity() >= needed) return;
  // Doubling keeps the copies few; never past the announced length.
  body_.reserve(qsizetype(std::min(bodyLength_, std::max(needed, qint64(body_.capacity()) * 2))));
}

void CommandConnection::readBody() {
  const qint64 before = body_.size();
  if (body_.size() < bodyLength_ && !headBuffer_.isEmpty()) {
    // Takes no more than this body needs; the rest stays in headBuffer_ as the start of the next
    // request.
    const qsizetype n = qsizetype(std::min<qint64>(headBuffer_.size(), bodyLength_ - body_.size()));
    growBodyFor(n);
    body_.append(headBuffer_.constData(), n);
    headBuffer_.remove(0, n);
  }
  while (body_.size() < bodyLength_ && socket_->bytesAvailable() > 0) {
    const qint64 want = std::min(socket_->bytesAvailable(), bodyLength_ - body_.size());
    growBodyFor(want);
    const qsizetype at = body_.size();
    body_.resize(at + qsizetype(want));
    const qint64 n = socket_->read(body_.data() + at, want);
    // Cuts the buffer back to what was really read; an error, reported as a negative count, adds
    // nothing.
    body_.resize(at + qsizetype(std::max<qint64>(n, 0)));
    if (n <= 0) break;
  }
  if (body_.size() == bodyLength_) {
    // Stopped so that the body's limit does not run on during the command.
    timer_.stop();
    runCommand();
  } else if (body_.size() > before) {
    timer_.start(server_.limits().bodyIdleTimeout);
  }
}

// The body has been read in full by now, so the errors answered here need not close the
// connection.
void CommandConnection::runCommand() {
  phase_ = Phase::Running;
  if (tracing()) bodyDoneAt_ = traceClock_.nsecsElapsed();
  // A query is left out of the name: "/invoke/save?x=1" becomes "/invoke/save".
  const QByteArray path =
      head_.target.left(head_.target.indexOf('?') < 0 ? head_.target.size() : head_.target.indexOf('?'));
  if (!path.startsWith(kInvokePrefix)) {
    respondText(404, QStringLiteral("no such endpoint"));
    return;
  }
  CommandRequest request;
  request.name = QUrl::fromPercentEncoding(path.mid(kInvokePrefix.size()));
  if (!server_.registry().has(request.name)) {
    respondText(404, QStringLiteral("command %1 not found").arg(request.name));
    return;
  }
  const QByteArray type = head_.header("content-type").toLower();
  if (type.startsWith("application/octet-stream")) {
    request.isRaw = true;
    // Moved, so a large upload is not held twice.
    request.body = std::move(body_);
  } else if (type.isEmpty() || type.startsWith("application/json")) {
    auto args = parseJsonValue(body_);
    if (!args) {
      respondText(400, args.error());
      return;
    }
    request.args = args.value();
  } else {
    respondText(415, QStringLiteral("send JSON or raw bytes"));
    return;
  }
  body_ = QByteArray();
  for (auto it = head_.headers.cbegin(); it != head_.headers.cend(); ++it) {
    // The secret has done its work and is not passed on to commands.
    if (it.key() == kSecretHeader) continue;
    request.headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
  }
  // The connection may be gone before the command answers; the pointer then reads as null and the
  // result is dropped.
  QPointer<CommandConnection> self(this);
  // Shared by all copies of the callback, so only the first answer is sent. A second would be
  // taken for the reply to the next request.
  auto answered = std::make_shared<bool>(false);
  const qint64 bodyBytes = request.body.size();
  server_.registry().dispatch(
      request, [self, answered, name = request.name, bodyBytes](CommandResult result) {
        if (*answered || !self) return;
        *answered = true;
        if (tracing()) {
          const qint64 now = self->traceClock_.nsecsElapsed();
          std::fprintf(stderr, "orvalis: command %s: %lld B, body %.1f ms, run %.1f ms%s\n", qPrintable(name),
                       static_cast<long long>(bodyBytes), double(self->bodyDoneAt_) / 1e6,
                       double(now - self->bodyDoneAt_) / 1e6, result.ok() ? "" : " (failed)");
        }
        if (result.ok()) {
          self->respond(200, "application/json", serializeJsonValue(result.value()), self->corsHeaders());
        } else {
          self->respondText(400, result.error());
        }
      });
}

// Without the allowed origin in the answer the browser would keep the result from the page.
HeaderList CommandConnection::corsHeaders() const {
  return {{"Access-Control-Allow-Origin", server_.allowedOrigin().toUtf8()}, {"Vary", "Origin"}};
}

void CommandConnection::respondText(int status, const QString& text) {
  // Refusals (403) carry no CORS headers: the foreign page learns nothing.
  respond(status, "text/plain; charset=utf-8", text.toUtf8(), status == 403 ? HeaderList{} : corsHeaders());
}

void CommandConnection::respond(int status, const QByteArray& contentType, const QByteArray& body,
                                const HeaderList& extra) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
  if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\n";
  // Values are written as they are, so they must not contain line breaks.
  for (const auto& [name, value] : extra) out += name + ": " + value + "\r\n";
  out += closeAfterResponse_ ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  // One write: a separate small head would wait on Nagle and the peer's delayed ACK.
  out += body;
  socket_->write(out);
  body_ = QByteArray();
  head_ = HttpRequestHead{};
  if (closeAfterResponse_) {
    stopWaitingForHead();
    // Closes only after the pending answer has been written out.
    socket_->disconnectFromHost();
    phase_ = Phase::Running;  // nothing more is read
    return;
  }
  waitForHead();
  // A request that came in while this one ran is served now.
  if (socket_->bytesAvailable() > 0 || !headBuffer_.isEmpty()) {
    // Queued because respond() may itself be running inside onReadyRead(), when a command answers
    // at once; a direct call would nest one level deeper with each waiting request.
    QMetaObject::invokeMethod(this, &CommandConnection::onReadyRead, Qt::QueuedConnection);
  }
}

}  // namespace orvalis

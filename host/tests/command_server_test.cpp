/*
 * Exercises the loopback HTTP command server end to end over real TCP sockets, after one direct
 * check of its request-head parser. Client and server share the test's thread, so the server gets
 * its turn when a test spins the Qt event loop, which readResponse and spinUntil do while they
 * wait. One fixture registers commands that record what reached them; the other builds its server
 * with limits chosen per test, to provoke timeouts, eviction and refusals. The checks look at both
 * ends: the answer the client reads, and whether a command handler ran.
 */
#include "core/commands/command_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

#include "core/commands/http_head.h"

using namespace orvalis;

TEST(HttpHead, ParsesRequestLineAndHeaders) {
  // The head goes in without the blank line that ends it on the wire. Names are looked up without
  // regard to case and values lose their outer blanks, but percent escapes stay as sent: "  a%20b
  // " comes back as "a%20b".
  auto h = parseRequestHead(
      "POST /invoke/x HTTP/1.1\r\nHost: 127.0.0.1:5\r\nX-Archive-Path:  a%20b \r\nAccept: a\r\nAccept: b");
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h.value().method, "POST");
  EXPECT_EQ(h.value().target, "/invoke/x");
  EXPECT_EQ(h.value().header("x-archive-path"), "a%20b");
  EXPECT_EQ(h.value().header("accept"), "a, b");  // repeated headers are joined

  // Each entry breaks one rule: no text, no target, a version other than 1.1, a target without a
  // leading slash, a header without a colon, a folded continuation line, a blank inside a header
  // name, and a method with a character that is no token character.
  for (const char* bad :
       {"", "GET\r\n", "GET / HTTP/2\r\n", "GET nopath HTTP/1.1", "GET / HTTP/1.1\r\nNoColon",
        "GET / HTTP/1.1\r\nA: b\r\n  folded", "GET / HTTP/1.1\r\nBad Name: x", "G(T / HTTP/1.1"}) {
    EXPECT_FALSE(parseRequestHead(bad).ok()) << bad;
  }
}

namespace {

// `closed` means no complete response came, because the peer went away or the five seconds ran
// out. It stays false when the server closes after a full answer. Header names are stored in lower
// case, so tests must look them up that way.
struct Response {
  int status = 0;
  QHash<QByteArray, QByteArray> headers;
  QByteArray body;
  bool closed = false;
};

// Reads one response from `socket`, spinning the event loop.
Response readResponse(QTcpSocket& socket) {
  // Collects across turns of the loop, since head and body may arrive in any number of reads.
  QByteArray buffer;
  Response r;
  const QDeadlineTimer deadline(5000);
  qsizetype headEnd = -1;
  qint64 length = -1;
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    buffer += socket.readAll();
    // The search runs only while headEnd is negative, so the head is parsed once however many body
    // bytes follow in later turns.
    if (headEnd < 0 && (headEnd = buffer.indexOf("\r\n\r\n")) >= 0) {
      // Splitting at '\n' leaves a '\r' on each line; trimmed() takes it off the header values
      // below.
      const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
      r.status = lines[0].split(' ')[1].toInt();
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype c = lines[i].indexOf(':');
        r.headers.insert(lines[i].left(c).trimmed().toLower(), lines[i].mid(c + 1).trimmed());
      }
      // Without a Content-Length this yields 0, so a 204 is complete as soon as its head is.
      length = r.headers.value("content-length").toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headEnd at 100 and a length of 7, the response is
    // whole once 111 bytes are here.
    if (headEnd >= 0 && buffer.size() - headEnd - 4 >= length) {
      r.body = buffer.mid(headEnd + 4, length);
      // Drops whatever else has arrived, so the next call on a kept-alive connection starts with a
      // fresh response.
      socket.readAll();
      return r;
    }
    // A closed socket alone does not end the wait: bytes received before the close may still be
    // unread, and an error answer followed by a close would otherwise be lost.
    if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) break;
  }
  r.closed = true;
  return r;
}

// One server and one connected client per test; calls through send() reuse that connection. Tests
// build requests with authorized(), then alter the text to reach the path they want.
class CommandServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Answers JSON with the arguments unchanged and raw bytes with their count as a string, so the
    // body shows which form the server chose. `last` stays empty until this handler runs, which
    // the refusal tests rely on.
    registry.add("echo", [this](const CommandRequest& req) -> CommandResult {
      last = req;
      return req.isRaw ? QJsonValue(QString::number(req.body.size())) : req.args;
    });
    registry.add("broken", [](const CommandRequest&) -> CommandResult { return fail("it broke"); });
    // Keeps the reply without calling it; the test decides when the command finishes.
    registry.addAsync("later", [this](const CommandRequest&, Reply reply) { pending = reply; });
    // Listening comes first because the port, needed for the connection and the Host header, is
    // known only afterwards.
    ASSERT_TRUE(server.listen().ok());
    socket.connectToHost("127.0.0.1", server.port());
    ASSERT_TRUE(socket.waitForConnected(2000));
  }

  // Returns the head with its closing blank line; the caller appends the body, whose size must
  // equal `length`. Only POST gets a Content-Length, so a preflight goes out without one.
  QByteArray head(const QByteArray& method, const QByteArray& path, QList<QByteArray> extra = {},
                  qint64 length = 0) {
    QByteArray h =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
    for (const QByteArray& e : extra) h += e + "\r\n";
    if (method == "POST") h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return h + "\r\n";
  }

  // A head that meets every check of the server: matching Host, packaged origin, secret and a
  // length. Refused variants differ from it in one point.
  QByteArray authorized(const QByteArray& type, qint64 length, QList<QByteArray> extra = {}) {
    return head("POST", "/invoke/echo",
                QList<QByteArray>{"Origin: orvalis://app", "X-Orvalis-Secret: " + server.secret(),
                                  "Content-Type: " + type} +
                    extra,
                length);
  }

  Response send(const QByteArray& bytes) {
    // write() only queues the bytes; they leave while readResponse spins the event loop.
    socket.write(bytes);
    return readResponse(socket);
  }

  // The order of these members matters: the server is built with the registry, so the registry
  // must be constructed before it and destroyed after it.
  CommandRegistry registry;
  CommandServer server{registry, "orvalis://app"};
  QTcpSocket socket;
  std::optional<CommandRequest> last;
  Reply pending;
};

}  // namespace

TEST_F(CommandServerTest, RunsJsonAndRawCommandsOnOneKeptAliveConnection) {
  EXPECT_TRUE(server.origin().startsWith("http://127.0.0.1:"));
  EXPECT_EQ(server.secret().size(), 64);

  // Written compactly and with its keys in sorted order, as Qt writes JSON objects, so the echoed
  // body can be compared byte for byte.
  const QByteArray json = R"({"folder":"/tmp/x","n":[1,2]})";
  Response r = send(authorized("application/json", json.size()) + json);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, json);
  EXPECT_EQ(r.headers.value("access-control-allow-origin"), "orvalis://app");
  EXPECT_EQ(r.headers.value("content-type"), "application/json");
  ASSERT_TRUE(last && !last->isRaw);
  EXPECT_EQ(last->args.toObject().value("folder").toString(), "/tmp/x");

  // Raw bytes, sent in pieces, with a header for the command; the secret is not handed on.
  QByteArray raw(300000, '\0');
  // Since 7 and 256 share no factor, the pattern runs through all 256 byte values, including zero,
  // CR and LF, which would expose any treatment of the body as text.
  for (int i = 0; i < raw.size(); ++i) raw[i] = char(i * 7);
  socket.write(authorized("application/octet-stream", raw.size(), {"X-Archive-Path: a%20b/c.webm"}));
  socket.write(raw.left(1000));
  // Gives the server a turn with only the head and 1000 bytes, so the remaining 299000 must be
  // joined to a body already begun.
  QCoreApplication::processEvents();
  r = send(raw.mid(1000));
  EXPECT_EQ(r.status, 200);
  // The count comes back as a JSON string, hence the quotes inside the body.
  EXPECT_EQ(r.body, "\"300000\"");
  ASSERT_TRUE(last && last->isRaw);
  EXPECT_EQ(last->body, raw);
  EXPECT_EQ(last->headers.value("x-archive-path"), "a%20b/c.webm");
  EXPECT_FALSE(last->headers.contains("x-orvalis-secret"));

  // Scalars and an empty body (null) are payloads too.
  EXPECT_EQ(send(authorized("application/json", 4) + "true").body, "true");
  EXPECT_EQ(send(authorized("application/json", 0)).body, "null");
}

TEST_F(CommandServerTest, AnswersErrorsAsText) {
  // Changing only the path keeps the secret and origin valid, so the request gets as far as the
  // command itself.
  Response r = send(authorized("application/json", 0).replace("/invoke/echo", "/invoke/broken"));
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, "it broke");
  EXPECT_EQ(r.headers.value("access-control-allow-origin"), "orvalis://app");  // readable by the page

  r = send(authorized("application/json", 0).replace("/invoke/echo", "/invoke/archive_nope"));
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "command archive_nope not found");

  r = send(authorized("application/json", 5) + "{nope");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, "the payload is not valid JSON");
  // Put between brackets this reads "[1],[2]", which is two arrays and not one value. A parser
  // that wraps the payload to accept scalars must still refuse it.
  r = send(authorized("application/json", 5) + "1],[2");
  EXPECT_EQ(r.status, 400);

  r = send(authorized("text/plain", 2) + "hi");
  EXPECT_EQ(r.status, 415);
}

TEST_F(CommandServerTest, AsyncCommandsAnswerWhenDone) {
  // The handler returns without an answer, so the connection has to stay open until the stored
  // reply is called below.
  socket.write(authorized("application/json", 0).replace("/invoke/echo", "/invoke/later"));
  const QDeadlineTimer deadline(2000);
  while (!pending && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(pending);
  pending(QJsonValue("/picked"));
  const Response r = readResponse(socket);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"/picked\"");
}

TEST_F(CommandServerTest, RefusesCallersWithoutSecretOriginOrLoopBackHost) {
  struct Case {
    const char* what;
    QByteArray request;
  };
  const QByteArray secret = "X-Orvalis-Secret: " + server.secret();
  QByteArray wrongHost = authorized("application/json", 0);
  // The port stays in place, so only the host name is wrong while origin and secret are right. A
  // browser sends such a Host when a foreign name resolves to 127.0.0.1.
  wrongHost.replace("Host: 127.0.0.1:", "Host: evil.example:");
  QByteArray wrongSecret = authorized("application/json", 0);
  // Keeps the length and all characters after the first, so a check of the length or the tail
  // would let it pass.
  wrongSecret.replace(server.secret(), QByteArray(server.secret()).replace(0, 1, "x"));
  const Case cases[] = {
      {"no secret", head("POST", "/invoke/echo", {"Origin: orvalis://app"})},
      {"wrong secret", wrongSecret},
      {"foreign origin", head("POST", "/invoke/echo", {"Origin: https://evil.example", secret})},
      {"no origin", head("POST", "/invoke/echo", {secret})},
      {"origin with a path", head("POST", "/invoke/echo", {"Origin: orvalis://app/", secret})},
      {"two origins",
       head("POST", "/invoke/echo", {"Origin: orvalis://app", "Origin: orvalis://app", secret})},
      {"foreign host", wrongHost},
  };
  for (const Case& c : cases) {
    // A connection of its own for each case, so that one refusal cannot influence the next.
    QTcpSocket s;
    s.connectToHost("127.0.0.1", server.port());
    ASSERT_TRUE(s.waitForConnected(2000));
    s.write(c.request);
    const Response r = readResponse(s);
    EXPECT_EQ(r.status, 403) << c.what;
    // Without this header a browser keeps the answer from the calling page.
    EXPECT_FALSE(r.headers.contains("access-control-allow-origin")) << c.what;
    EXPECT_FALSE(last.has_value()) << c.what << ": the command ran";
  }
}

TEST_F(CommandServerTest, RefusesBodiesItCannotOrWillNotRead) {
  // The swap removes the only Content-Length, leaving the server no announced size to read by.
  EXPECT_EQ(send(authorized("application/json", 0).replace("Content-Length: 0", "Transfer-Encoding: chunked"))
                .status,
            411);
  QTcpSocket s;
  s.connectToHost("127.0.0.1", server.port());
  ASSERT_TRUE(s.waitForConnected(2000));
  // Only the head is sent. The refusal must come from the announced length, one byte over the
  // limit, without waiting for a body.
  s.write(authorized("application/octet-stream", CommandServer::kMaxBodyBytes + 1));
  EXPECT_EQ(readResponse(s).status, 413);
  EXPECT_FALSE(last.has_value());
}

TEST_F(CommandServerTest, PreflightAllowsOnlyThePackagedOrigin) {
  // A preflight names the secret header but cannot carry its value, so the request has no secret
  // and must be judged by its origin.
  Response r = send(head("OPTIONS", "/invoke/echo",
                         {"Origin: orvalis://app", "Access-Control-Request-Method: POST",
                          "Access-Control-Request-Headers: content-type,x-archive-path,x-orvalis-secret",
                          "Access-Control-Request-Private-Network: true"}));
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.headers.value("access-control-allow-origin"), "orvalis://app");
  EXPECT_EQ(r.headers.value("access-control-allow-headers"), "content-type,x-archive-path,x-orvalis-secret");
  EXPECT_EQ(r.headers.value("access-control-allow-methods"), "POST");
  EXPECT_EQ(r.headers.value("access-control-allow-private-network"), "true");

  // Runs on the same connection, so it also shows that a preflight answer leaves it usable.
  r = send(head("OPTIONS", "/invoke/echo",
                {"Origin: https://evil.example", "Access-Control-Request-Method: POST"}));
  EXPECT_EQ(r.status, 403);
  EXPECT_FALSE(r.headers.contains("access-control-allow-origin"));
}

namespace {

// A server of its own with short timeouts, and plain client sockets.
class CommandServerLimitsTest : public testing::Test {
 protected:
  // Must come first in a test: connectOne and authorizedHead both dereference `server`.
  void start(CommandServerLimits limits) {
    registry.add("echo", [this](const CommandRequest& req) -> CommandResult {
      ++ran;
      return QJsonValue(QString::number(req.body.size()));
    });
    server = std::make_unique<CommandServer>(registry, "orvalis://app", limits);
    ASSERT_TRUE(server->listen().ok());
  }

  // Connected here means the system finished the handshake; the server may not have accepted yet,
  // which takes a turn of the event loop. The check is EXPECT because gtest's ASSERT macros need a
  // function returning void.
  std::unique_ptr<QTcpSocket> connectOne() {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost("127.0.0.1", server->port());
    EXPECT_TRUE(s->waitForConnected(2000));
    return s;
  }

  // Announces `length` but sends no body, so a test can follow it with fewer bytes and leave the
  // request unfinished.
  QByteArray authorizedHead(qint64 length) const {
    return "POST /invoke/echo HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server->port()) +
           "\r\nOrigin: orvalis://app\r\nX-Orvalis-Secret: " + server->secret() +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(length) +
           "\r\n\r\n";
  }

  // Spins the event loop until `done` holds; false when it never does.
  static bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (done()) return true;
    }
    // One last look, for a condition that came true just as time ran out.
    return done();
  }

  CommandRegistry registry;
  std::unique_ptr<CommandServer> server;
  int ran = 0;
};

// Reads the size of the process's address space, which grows with a reservation even when its
// pages are never touched. A line such as "VmSize:  123456 kB" gives 123456; -1 means the file or
// the line is not there.
qint64 addressSpaceKiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').first().toLongLong();
  }
  return -1;
}

}  // namespace

TEST_F(CommandServerLimitsTest, HalfSentHeadsAndStalledBodiesTimeOut) {
  // Both timeouts are 200 ms; the cap of 64 plays no part with three connections.
  start({std::chrono::milliseconds(200), std::chrono::milliseconds(200), 64});
  auto partial = connectOne();
  // Stops in the middle of the Host value, so the blank line that ends a head never comes.
  partial->write("POST /invoke/echo HTTP/1.1\r\nHost: 127.0");
  Response r = readResponse(*partial);
  EXPECT_EQ(r.status, 408);
  EXPECT_EQ(r.body, "the request head took too long");
  EXPECT_TRUE(spinUntil([&] { return partial->state() == QAbstractSocket::UnconnectedState; }));

  auto silent = connectOne();  // not one byte
  EXPECT_TRUE(spinUntil([&] { return silent->state() == QAbstractSocket::UnconnectedState; }));

  auto stalled = connectOne();
  // Three of ten announced bytes: the head is complete, so the body timeout has to end this one.
  stalled->write(authorizedHead(10) + "abc");
  r = readResponse(*stalled);
  EXPECT_EQ(r.status, 408);
  EXPECT_EQ(r.body, "the request body stalled");
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(server->waitingForHead(), 0);
}

TEST_F(CommandServerLimitsTest, HeldHalfOpenHeadsNeverStarveARealCall) {
  // Timeouts far beyond the test: only the cap can free the connections. No
  // freshness, so each newcomer pushes out the longest waiting stranger.
  start({std::chrono::minutes(10), std::chrono::minutes(10), 16, std::chrono::milliseconds(0)});
  std::vector<std::unique_ptr<QTcpSocket>> held;
  // 300 unfinished heads against a cap of 16, so the early ones must go long before the loop ends.
  for (int i = 0; i < 300; ++i) {
    held.push_back(connectOne());
    held.back()->write("POST /invoke/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ");
    QCoreApplication::processEvents();  // the server accepts as they come
  }
  ASSERT_TRUE(spinUntil([&] { return held.front()->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_LE(server->waitingForHead(), 16);

  // Arrives with the cap already reached, and gets in because the longest waiting connection gives
  // way, not the newest.
  auto real = connectOne();
  real->write(authorizedHead(3) + "xyz");
  const Response r = readResponse(*real);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"3\"");
  // The newest of the held heads are still open; the oldest were dropped.
  EXPECT_EQ(held.back()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(CommandServerLimitsTest, AFloodOfHalfSentHeadsNeverEvictsAConnectionThatShowedTheSecret) {
  start({std::chrono::minutes(10), std::chrono::minutes(10), 16, std::chrono::milliseconds(0)});
  // The page's kept-alive connection: one call made, now idle between requests.
  auto page = connectOne();
  // Being older than the whole flood, this connection would be the first to go if age alone
  // decided; the secret it has shown is what keeps it.
  page->write(authorizedHead(3) + "xyz");
  ASSERT_EQ(readResponse(*page).status, 200);

  std::vector<std::unique_ptr<QTcpSocket>> held;
  for (int i = 0; i < 300; ++i) {
    held.push_back(connectOne());
    held.back()->write("POST /invoke/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ");
    QCoreApplication::processEvents();
  }
  // The flood has pushed its own oldest out by now.
  ASSERT_TRUE(spinUntil([&] { return held.front()->state() == QAbstractSocket::UnconnectedState; }));
  // Same socket as the first call, so an answer proves that the connection itself survived.
  page->write(authorizedHead(4) + "abcd");
  const Response r = readResponse(*page);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"4\"");
}

TEST_F(CommandServerLimitsTest, AFloodNeverEvictsAConnectionThatHasJustArrived) {
  // Every stranger stays fresh for the whole test; past 64 of them newcomers are turned away.
  start({std::chrono::minutes(10), std::chrono::minutes(10), 16, std::chrono::minutes(10), 64});
  auto real = connectOne();  // accepted, its head not sent yet
  // Waits until the server has accepted it, so that it holds one of the 64 places before the flood
  // begins.
  ASSERT_TRUE(spinUntil([&] { return server->waitingForHead() == 1; }));

  std::vector<std::unique_ptr<QTcpSocket>> held;
  // With one place taken, 63 of these 200 get in and the other 137 are turned away.
  for (int i = 0; i < 200; ++i) {
    held.push_back(connectOne());
    held.back()->write("POST /invoke/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ");
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(spinUntil([&] { return held.back()->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(server->waitingForHead(), 64);

  real->write(authorizedHead(3) + "xyz");
  const Response r = readResponse(*real);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"3\"");
  // Those in before the ceiling are still waiting; only newcomers were turned away.
  EXPECT_EQ(held.front()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(CommandServerLimitsTest, AnnouncedBodiesReserveNothingUntilTheBytesCome) {
  start({});
  // Taken after start(), so the server's own set-up is not counted.
  const qint64 before = addressSpaceKiB();
  ASSERT_GT(before, 0);
  std::vector<std::unique_ptr<QTcpSocket>> uploads;
  for (int i = 0; i < 8; ++i) {
    uploads.push_back(connectOne());
    uploads.back()->write(authorizedHead(CommandServer::kMaxBodyBytes) + "first bytes");
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(spinUntil([&] { return server->waitingForHead() == 0; }));
  // The margin below is 2^20 KiB, that is 1 GiB, while the eight uploads together announce 32 GiB.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // 8 bodies of 4 GiB announced: far less than one of them may be reserved.
  EXPECT_LT(addressSpaceKiB() - before, qint64(1) << 20);
  EXPECT_EQ(ran, 0);

  // A body that does arrive in pieces is whole when the command runs.
  auto pieces = connectOne();
  pieces->write(authorizedHead(300000));
  // Three pieces of 100000 bytes with turns of the loop between them make up the announced 300000.
  for (int i = 0; i < 3; ++i) {
    pieces->write(QByteArray(100000, char('a' + i)));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  const Response r = readResponse(*pieces);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"300000\"");
}

#pragma once
// One running copy per user: a lock file and a local socket in the user's
// runtime folder, both named after the application identifier. A second start
// hands its command line and working directory over and ends.
//
// The claim needs no application object, so it is the first thing a start
// does: a second start hands over before it loads any of the toolkit, and the
// first one is reachable from the moment it holds the lock (a hand-over waits
// in the socket's backlog until the first accepts it).

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

#include "core/shell/instance_message.h"

namespace orvalis {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role { Primary, HandedOver };

  // `folder` holds the lock and the socket (the runtime folder in the program).
  SingleInstance(const QString& folder, const QString& appId);
  ~SingleInstance() override;

  // Becomes the running instance (holding the lock and listening), or hands
  // `message` to the one that runs. Works before the application object exists.
  Role claim(const InstanceMessage& message);

  // Serves the hand-overs of later starts, those already waiting included.
  // Needs the application object; only for the primary.
  void acceptHandOvers();

  // Runs on the UI thread for every hand-over received.
  void onMessage(std::function<void(const InstanceMessage&)> handler) { handler_ = std::move(handler); }

  QString socketPath() const { return socketPath_; }

 private:
  void serve();

  QString socketPath_;
  QLockFile lock_;
  int listening_ = -1;  // the bound socket until the server adopts it
  QLocalServer server_;
  std::function<void(const InstanceMessage&)> handler_;
};

// The user's runtime folder ($XDG_RUNTIME_DIR, private to the user).
QString userRuntimeFolder();

}  // namespace orvalis

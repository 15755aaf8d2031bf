#pragma once
// One running copy per user: a lock file and a local socket in the user's
// runtime folder, both named after the application identifier. A second start
// hands its command line and working directory over and ends.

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

  // Becomes the running instance, or hands `message` to the one that runs.
  Role claim(const InstanceMessage& message);

  // Runs on the UI thread for every hand-over received.
  void onMessage(std::function<void(const InstanceMessage&)> handler) { handler_ = std::move(handler); }

  QString socketPath() const { return socketPath_; }

 private:
  bool handOver(const InstanceMessage& message);
  void serve();

  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
  std::function<void(const InstanceMessage&)> handler_;
};

// The user's runtime folder ($XDG_RUNTIME_DIR, private to the user).
QString userRuntimeFolder();

}  // namespace orvalis

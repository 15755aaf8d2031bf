#pragma once
// One running copy per user on Windows (a named mutex and a named pipe, see
// win32/win_instance.h), with the same face as the Linux one: a second start
// hands its command line and working directory over and ends.

#include <QObject>
#include <functional>

#include "core/shell/instance_message.h"
#include "platform/windows/win32/win_instance.h"

namespace orvalis {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role { Primary, HandedOver };

  explicit SingleInstance(const QString& appId);

  // Becomes the running instance, or hands `message` to the one that runs.
  // Works before the application object exists. A start that can neither
  // runs as the primary: a second window is better than none.
  Role claim(const InstanceMessage& message);

  // Serves the hand-overs of later starts, those already waiting included.
  // Needs the application object; only for the primary.
  void acceptHandOvers();

  // Runs on the UI thread for every hand-over received.
  void onMessage(std::function<void(const InstanceMessage&)> handler) { handler_ = std::move(handler); }

 private:
  win::InstanceChannel channel_;
  std::function<void(const InstanceMessage&)> handler_;
};

}  // namespace orvalis

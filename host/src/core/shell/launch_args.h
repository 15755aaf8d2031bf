#pragma once
// What the command line asks of this start.

#include <QStringList>
#include <optional>

#include "core/result.h"

namespace orvalis {

inline constexpr auto kMinimizedFlag = "--minimized";
inline constexpr auto kAutomationFlag = "--automation";

struct LaunchOptions {
  // Start with the window hidden (the start-up entry always passes it).
  bool minimized = false;
  // Tests only: DevTools protocol on this loop-back port, no single-instance
  // check, a throw-away profile.
  std::optional<quint16> automationPort;
};

// `args` is the whole argv, program path first. Unknown arguments are ignored
// (the desktop may pass its own); only a malformed automation flag fails.
Result<LaunchOptions> parseLaunchArgs(const QStringList& args);

}  // namespace orvalis

#pragma once
// The web engine's command-line switches, from what the environment already
// asks for and what this program needs.

#include <QString>

namespace orvalis {

struct EngineFlagInputs {
  QString inherited;  // QTWEBENGINE_CHROMIUM_FLAGS as found
  bool runningAsRoot = false;
};

// Drops any remote-debugging switch (only --automation turns that on), keeps
// the page running at full speed while its window is hidden, and turns the
// sandbox off only for root, where the engine cannot start with it.
QString composeEngineFlags(const EngineFlagInputs& in);

}  // namespace orvalis

#pragma once
// autostart_get / autostart_set over the system's start-at-sign-in facility.

#include "core/commands/command_registry.h"
#include "core/result.h"

namespace orvalis {

class AutostartFacility {
 public:
  virtual ~AutostartFacility() = default;
  // Read afresh: present and not switched off by the user.
  virtual Result<bool> isEnabled() = 0;
  // Registers the running executable with the start-hidden argument.
  virtual Status enable() = 0;
  virtual Status disable() = 0;
};

void registerAutostartCommands(CommandRegistry& registry, AutostartFacility& facility);

}  // namespace orvalis

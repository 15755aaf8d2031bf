#include "core/commands/waiting_room.h"

#include <algorithm>

namespace orvalis {

std::vector<std::size_t> connectionsToDrop(const std::vector<WaitingConnection>& waiting, qint64 nowMs,
                                           const WaitingRoomRules& rules) {
  std::vector<bool> drop(waiting.size(), false);
  std::size_t strangers = 0;
  for (const WaitingConnection& c : waiting) strangers += c.trusted ? 0 : 1;

  // The longest waiting strangers that have had their chance make room first.
  const std::size_t settledCap = std::size_t(std::max(0, rules.maxSettled));
  for (std::size_t i = 0; i < waiting.size() && strangers > settledCap; ++i) {
    if (waiting[i].trusted || nowMs - waiting[i].sinceMs < rules.freshMs) continue;
    drop[i] = true;
    --strangers;
  }
  // Still too many: all that is left of the strangers is fresh, so the newest
  // (the ones arriving now) are turned away rather than anyone already waiting.
  const std::size_t ceiling = std::size_t(std::max(1, rules.maxStrangers));
  for (std::size_t i = waiting.size(); i-- > 0 && strangers > ceiling;) {
    if (waiting[i].trusted || drop[i]) continue;
    drop[i] = true;
    --strangers;
  }

  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < drop.size(); ++i) {
    if (drop[i]) out.push_back(i);
  }
  return out;
}

}  // namespace orvalis

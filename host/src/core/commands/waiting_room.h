#pragma once
// Who gives way when too many connections of the command channel wait for a
// request head. A local process can open connections and send half a head,
// so the room is bounded; but the page's own calls must never be the ones
// pushed out:
//   - a connection that has shown the secret (the page's kept-alive ones) is
//     never dropped and does not count against the bounds;
//   - a connection that has just started waiting is left its chance to send
//     its head (a real caller sends it at once);
//   - of the others, the longest waiting goes first;
//   - past the ceiling, when every waiting stranger is still fresh, newcomers
//     are turned away at the door instead: nobody already waiting is dropped.

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace orvalis {

struct WaitingConnection {
  // When it started waiting for its current head (service clock, ms).
  qint64 sinceMs = 0;
  // It has made a request that carried the secret.
  bool trusted = false;
};

struct WaitingRoomRules {
  // While more strangers than this wait, those that have waited past `freshMs`
  // are dropped, the longest waiting first.
  int maxSettled = 64;
  // How long a newly waiting connection is left alone.
  qint64 freshMs = 1000;
  // No more strangers than this wait at all; newcomers beyond it are turned away.
  int maxStrangers = 512;
};

// `waiting` is in the order the connections started waiting (oldest first);
// the answer lists the indexes to drop, in increasing order.
std::vector<std::size_t> connectionsToDrop(const std::vector<WaitingConnection>& waiting, qint64 nowMs,
                                           const WaitingRoomRules& rules);

}  // namespace orvalis

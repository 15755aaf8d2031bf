#include "core/commands/waiting_room.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvalis;

namespace {

// One letter per waiting connection, oldest first: 's' a stranger waiting since 0 (settled at 100),
// 'f' a stranger waiting since 95 (fresh at 100), 't' a connection that showed the secret, since 0.
std::vector<WaitingConnection> room(const std::string& letters) {
  std::vector<WaitingConnection> out;
  for (char c : letters) out.push_back({c == 'f' ? 95 : 0, c == 't'});
  return out;
}

}  // namespace

TEST(WaitingRoom, DropsSettledStrangersOldestFirstAndNeverTheTrustedOrTheFresh) {
  struct Case {
    const char* name;
    std::string letters;
    std::vector<std::size_t> dropped;
  };
  // Rules for every case: 2 settled strangers, fresh for 10 ms, 4 strangers at most; now is 100.
  const Case cases[] = {
      {"within the bounds", "sf", {}},
      {"one over: the oldest settled stranger makes room", "ssf", {0}},
      {"two over: the two oldest", "sssf", {0, 1}},
      {"the secret keeps a connection however old", "ttssf", {2}},
      {"trusted ones do not count against the bounds", "tttttss", {}},
      {"a fresh stranger is left alone; a settled one yields", "fsf", {1}},
      {"only fresh strangers, under the ceiling: nobody goes", "ffff", {}},
      {"past the ceiling, the newest are turned away", "ffffff", {4, 5}},
      {"settled ones go before any newcomer is turned away", "ssffff", {0, 1}},
      {"past the ceiling with trusted in between", "tffftfft", {6}},
      {"a flood never reaches the trusted", "tsssssssffffffft", {1, 2, 3, 4, 5, 6, 7, 12, 13, 14}},
  };
  const WaitingRoomRules rules{2, 10, 4};
  for (const Case& c : cases) {
    EXPECT_EQ(connectionsToDrop(room(c.letters), 100, rules), c.dropped) << c.name;
  }
}

TEST(WaitingRoom, FreshnessEndsExactlyAtTheRule) {
  const WaitingRoomRules rules{0, 10, 10};
  const std::vector<WaitingConnection> one{{90, false}};
  EXPECT_EQ(connectionsToDrop(one, 99, rules), std::vector<std::size_t>{});
  EXPECT_EQ(connectionsToDrop(one, 100, rules), std::vector<std::size_t>{0});
}

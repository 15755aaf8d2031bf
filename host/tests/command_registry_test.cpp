/*
 * Checks that dispatch finds a handler by name and passes its result to the reply callback, at
 * once for handlers added with add and whenever they choose for those added with addAsync. A
 * handler's failure and an unknown name both arrive as error results through that same callback.
 */
#include "core/commands/command_registry.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orvalis;

namespace {
// Gives nullopt when no reply came during dispatch. The callback refers to the local out, so it
// must not run after this returns.
std::optional<CommandResult> call(const CommandRegistry& r, const QString& name) {
  std::optional<CommandResult> out;
  CommandRequest req;
  req.name = name;
  r.dispatch(req, [&](CommandResult res) { out.emplace(std::move(res)); });
  return out;
}
}  // namespace

TEST(CommandRegistry, RunsSyncAndAsyncHandlersAndRefusesUnknownNames) {
  CommandRegistry r;
  r.add("sync", [](const CommandRequest&) -> CommandResult { return QJsonValue(7); });
  Reply pending;
  r.addAsync("later", [&](const CommandRequest&, Reply reply) { pending = reply; });
  r.add("broken", [](const CommandRequest&) -> CommandResult { return fail("it broke"); });

  auto s = call(r, "sync");
  ASSERT_TRUE(s && s->ok());
  EXPECT_EQ(s->value().toInt(), 7);

  EXPECT_FALSE(call(r, "later").has_value());  // stays pending until the handler replies
  std::optional<CommandResult> late;
  CommandRequest req;
  req.name = "later";
  // This second dispatch replaces the reply stored in pending by one that writes to late. The
  // earlier one refers to a local of call() that is gone, so pending may be called only after this
  // line.
  r.dispatch(req, [&](CommandResult res) { late.emplace(std::move(res)); });
  pending(QJsonValue(QJsonValue::Null));
  ASSERT_TRUE(late && late->ok());

  auto b = call(r, "broken");
  ASSERT_TRUE(b && !b->ok());
  EXPECT_EQ(b->error(), "it broke");

  auto u = call(r, "nope");
  ASSERT_TRUE(u && !u->ok());
  EXPECT_EQ(u->error(), "command nope not found");
}

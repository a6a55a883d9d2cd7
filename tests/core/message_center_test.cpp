/*
 * Checks the message center, which calls the handlers registered for a message type directly
 * inside the send. Handlers run by falling priority, equal priorities in the order added, and
 * permanent ones last. The tests register Recorder objects that append their names to a shared
 * list, so a single comparison shows who ran and in what order. The center is one instance for the
 * whole process, so the fixture clears ordinary listeners before and after each test, while
 * permanent ones stay.
 */
#include "core/message_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::Message;
using qv::MessageCenter;
using qv::MessageHandler;

// Handlers as member functions of recording targets.
struct Recorder {
  std::string name;
  std::vector<std::string>* calls;
  // Runs after the name is recorded, so what it sends or changes shows up later in the list. Empty
  // means record and return.
  std::function<void(Message&)> extra;
  void On(Message& m) {
    calls->push_back(name);
    if (extra) extra(m);
  }
  void Other(Message&) { calls->push_back(name + "/other"); }
};

class MessageCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { Center().ClearListeners(); }
  void TearDown() override { Center().ClearListeners(); }
  static MessageCenter& Center() { return MessageCenter::GetInstance(); }
  Recorder& Make(std::string name) {
    // Held by pointer so that the address stays the same when the vector grows: handlers are tied
    // to the address, and the tests keep references.
    recorders_.push_back(std::make_unique<Recorder>(Recorder{std::move(name), &calls_, {}}));
    return *recorders_.back();
  }
  // Built anew on each call: target and member function identify a handler, so H(c) passed to
  // RemoveListener matches the H(c) added earlier.
  MessageHandler H(Recorder& r) { return MessageHandler(&r, &Recorder::On); }

  std::vector<std::string> calls_;
  // Static, so permanent recorders still have a live list to write to after calls_ has gone with
  // its fixture.
  static inline std::vector<std::string> sink_;
  std::vector<std::unique_ptr<Recorder>> recorders_;
};

TEST_F(MessageCenterTest, PriorityOrderAndOneListenerPerHandler) {
  auto &a = Make("5a"), &b = Make("10"), &c = Make("5b"), &d = Make("0");
  Center().AddListener("t", H(a), 5);
  Center().AddListener("t", H(b), 10);
  Center().AddListener("t", H(c), 5);
  Center().AddListener("t", H(d), 0);
  Center().AddListener("t", H(a), 100);  // same pair: kept once, at 5
  // Another member function of the same target is another handler.
  Center().AddListener("t", MessageHandler(&a, &Recorder::Other), -5);
  Message::SendType("t");
  EXPECT_EQ(calls_, (std::vector<std::string>{"10", "5a", "5b", "0", "5a/other"}));

  calls_.clear();
  Center().RemoveListener("t", H(c));
  Message::SendType("t");
  EXPECT_EQ(calls_, (std::vector<std::string>{"10", "5a", "0", "5a/other"}));
  Message::SendType("nobody");
  EXPECT_EQ(calls_.size(), 4u);

  // Lambdas are known by their key.
  int hits = 0;
  const int key = 0;
  Center().AddListener("k", MessageHandler(&key, [&](Message&) { ++hits; }));
  Center().AddListener("k", MessageHandler(&key, [&](Message&) { hits += 100; }));
  Message::SendType("k");
  // The second add with this key was refused; had it replaced the first, hits would be 100, and
  // with both 101.
  EXPECT_EQ(hits, 1);
  Center().RemoveListener("k", MessageHandler(&key, [](Message&) {}));
  EXPECT_EQ(Center().ListenerCount("k"), 0u);
}

TEST_F(MessageCenterTest, ChangesDuringADispatch) {
  auto &first = Make("first"), &second = Make("second"), &late = Make("late");
  first.extra = [&](Message&) {
    Center().RemoveListener("t", H(second));
    Center().AddListener("t", H(late), -1);
  };
  Center().AddListener("t", H(first), 2);
  Center().AddListener("t", H(second), 1);
  Message::SendType("t");
  EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));  // removed one skipped, added one waits
  calls_.clear();
  // In this send first removes a listener that is already gone and adds late a second time;
  // neither has an effect, so late runs once.
  Message::SendType("t");
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "late"}));

  // A handler may remove itself, or clear everything, while it runs.
  auto& self = Make("self");
  self.extra = [&](Message&) {
    Center().RemoveListener("s", H(self));
    Center().ClearListeners();
  };
  Center().AddListener("s", H(self), 1);
  Center().AddListener("s", H(late), 0);
  calls_.clear();
  Message::SendType("s");
  EXPECT_EQ(calls_, (std::vector<std::string>{"self"}));
  EXPECT_EQ(Center().ListenerCount("s"), 0u);
}

TEST_F(MessageCenterTest, ANestedSendDoesNotCutTheOuterDispatchShort) {
  auto &a = Make("a"), &b = Make("b"), &c = Make("c"), &inner = Make("inner");
  static Recorder perm{"perm", nullptr, {}};
  perm.calls = &calls_;
  a.extra = [](Message&) { Message::SendType("inner"); };
  Center().AddListener("outer", H(a), 3);
  Center().AddListener("outer", H(b), 2);
  Center().AddListener("outer", H(c), 1);
  Center().AddPermanentListener("outer", H(perm));
  Center().AddListener("inner", H(inner));
  Message::SendType("outer");
  // The nested send finishes before b runs, and the outer one then carries on where it was.
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "inner", "b", "c", "perm"}));
  perm.calls = &sink_;
}

TEST_F(MessageCenterTest, PermanentListenersComeLastAndStay) {
  // Permanent listeners outlive the test: this target must too.
  static Recorder perm{"perm", nullptr, {}};
  perm.calls = &calls_;
  auto& normal = Make("normal");
  // Priorities of 100 and -100 would put perm first if permanent listeners were sorted with the
  // rest.
  Center().AddPermanentListener("permanent", H(perm), 100);
  Center().AddListener("permanent", H(normal), -100);
  Message::SendType("permanent");
  EXPECT_EQ(calls_, (std::vector<std::string>{"normal", "perm"}));
  calls_.clear();
  Center().RemoveListener("permanent", H(perm));
  Center().ClearListeners();
  Message::SendType("permanent");
  EXPECT_EQ(calls_, (std::vector<std::string>{"perm"}));
  perm.calls = &sink_;
}

TEST_F(MessageCenterTest, AThrowingHandlerEndsTheDispatchAndLeavesTheCenterUsable) {
  auto &bad = Make("bad"), &after = Make("after");
  bad.extra = [](Message&) { throw std::runtime_error("boom"); };
  Center().AddListener("t", H(bad), 1);
  Center().AddListener("t", H(after), 0);
  // The exception passes through SendType to the sender, and after is not reached.
  EXPECT_THROW(Message::SendType("t"), std::runtime_error);
  EXPECT_EQ(calls_, (std::vector<std::string>{"bad"}));
  bad.extra = nullptr;
  calls_.clear();
  Message::SendType("t");
  EXPECT_EQ(calls_, (std::vector<std::string>{"bad", "after"}));
}

TEST_F(MessageCenterTest, MessagesCarryContentParametersAndReplies) {
  EXPECT_THROW(Message(""), std::invalid_argument);
  std::any got;
  const int key = 0;
  Center().AddListener("ask", MessageHandler(&key, [&](Message& m) {
                         ASSERT_TRUE(m.Reply());
                         m.Reply()(std::string("pong"));
                       }));
  // The reply arrives before this call returns, so got can be read on the next line.
  Message::SendWithReply("ask", [&](const std::any& reply) { got = reply; });
  EXPECT_EQ(std::any_cast<std::string>(got), "pong");

  Message m("t", std::string("me"), 42, {{"hp", 3}});
  EXPECT_EQ(std::any_cast<int>(m.Content()), 42);
  EXPECT_EQ(m.GetParamAs<int>("hp"), 3);
  // An empty name is ignored here, while an empty message type above throws.
  m.SetParam("", 1);
  m.SetParam("hp", 4);
  EXPECT_EQ(m.GetParamAs<int>("hp"), 4);
  EXPECT_FALSE(m.ContainsParam(""));
  EXPECT_FALSE(m.GetParam("none").has_value());
  m.RemoveParam("hp");
  EXPECT_TRUE(m.Params().empty());
  EXPECT_FALSE(Message("u").ContainsParam("hp"));

  struct Bag : qv::ArgsBag {
    Bag() : ArgsBag("bag", 1) {}
  } bag;
  bag.SetCallback("go", nullptr);
  EXPECT_FALSE(bag.ContainsCallback("go"));
  int ran = 0;
  bag.SetCallback("go", [&] { ++ran; });
  bag.GetCallback("go")();
  EXPECT_EQ(ran, 1);
  // A name that was not set gives an empty callback, so test the result before calling it.
  EXPECT_FALSE(bag.GetCallback("stop"));
}

}  // namespace

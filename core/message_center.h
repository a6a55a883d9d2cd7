#pragma once
// Publish and subscribe by message type (a text). Listeners are called by
// priority, highest first, equal priorities in the order they were added;
// permanent listeners after the ordinary ones, and no removal touches them.
// A handler is a target object with a member function, or a key with a
// function (C++ functions cannot be compared, so the pair is what a listener
// is known by): adding the same pair twice keeps one listener, and removing
// takes the pair. Main thread only.

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/singleton.h"

namespace qv {

class Message;

class MessageHandler {
 public:
  MessageHandler() = default;
  // The member function `method` of `target`.
  template <class T>
  MessageHandler(T* target, void (T::*method)(Message&))
      : target_(target),
        type_(typeid(T)),
        fn_(target ? std::function<void(Message&)>([target, method](Message& m) { (target->*method)(m); })
                   : std::function<void(Message&)>()) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_.data(), &method, sizeof(method));
  }
  // A function known by `key` (usually the object that owns the lambda).
  MessageHandler(const void* key, std::function<void(Message&)> fn) : target_(key), fn_(std::move(fn)) {}

  explicit operator bool() const { return target_ != nullptr && static_cast<bool>(fn_); }
  // Same target and same member function (or same key).
  bool operator==(const MessageHandler& o) const {
    return target_ == o.target_ && type_ == o.type_ && method_ == o.method_;
  }
  void operator()(Message& m) const { fn_(m); }

 private:
  const void* target_ = nullptr;
  std::type_index type_ = typeid(void);
  std::array<unsigned char, 16> method_{};
  std::function<void(Message&)> fn_;
};

struct MessageListener {
  MessageHandler handler;
  int priority = 0;
  // Set when removed or cleared (priority -1 then); a dispatch under way
  // skips it. The handler itself stays until that dispatch ends, so one
  // that removes itself is not destroyed while it runs.
  bool removed = false;
};

using MessageReplyDelegate = std::function<void(const std::any& replyData)>;

// Named parameters shared by Message and ArgsBag.
class ParamHolder {
 public:
  // Empty when there is no such parameter (or the name is empty).
  std::any GetParam(std::string_view name) const;
  template <class T>
  T GetParamAs(std::string_view name, T fallback = {}) const {
    std::any v = GetParam(name);
    if (const T* p = std::any_cast<T>(&v)) return *p;
    return fallback;
  }
  // Stores or replaces; an empty name is ignored.
  void SetParam(std::string_view name, std::any value);
  void RemoveParam(std::string_view name);
  bool ContainsParam(std::string_view name) const;
  // Every (name, value) pair; nothing when there are none.
  const std::map<std::string, std::any, std::less<>>& Params() const;

 protected:
  void CopyParams(const std::map<std::string, std::any, std::less<>>& params);

 private:
  std::unique_ptr<std::map<std::string, std::any, std::less<>>> params_;  // made on first set
};

class Message : public ParamHolder {
 public:
  // An empty type throws std::invalid_argument.
  explicit Message(std::string messageType, std::any sender = {}, std::any content = {},
                   const std::map<std::string, std::any, std::less<>>& params = {});

  const std::string& Type() const { return type_; }
  const std::any& Sender() const { return sender_; }
  const std::any& Content() const { return content_; }
  void SetContent(std::any content) { content_ = std::move(content); }
  const MessageReplyDelegate& Reply() const { return reply_; }
  void SetReply(MessageReplyDelegate reply) { reply_ = std::move(reply); }

  void Send();
  static void SendType(std::string type);
  static void SendWithContent(std::string type, std::any content);
  static void SendWithReply(std::string type, MessageReplyDelegate reply);

 private:
  std::string type_;
  std::any sender_;
  std::any content_;
  MessageReplyDelegate reply_;
};

// A holder of a name, a value, named parameters and named callbacks.
class ArgsBag : public ParamHolder {
 public:
  virtual ~ArgsBag() = 0;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::any& Value() const { return value_; }
  void SetValue(std::any value) { value_ = std::move(value); }

  // An empty name or function is ignored.
  void SetCallback(std::string_view name, std::function<void()> fn);
  void RemoveCallback(std::string_view name);
  bool ContainsCallback(std::string_view name) const;
  // Empty when there is none.
  std::function<void()> GetCallback(std::string_view name) const;

 protected:
  ArgsBag() = default;
  explicit ArgsBag(std::string name, std::any value = {},
                   const std::map<std::string, std::any, std::less<>>& params = {});

 private:
  std::string name_;
  std::any value_;
  std::unique_ptr<std::map<std::string, std::function<void()>, std::less<>>> callbacks_;
};

class MessageCenter : public Singleton<MessageCenter> {
 public:
  using ListenerList = std::vector<std::shared_ptr<MessageListener>>;

  void AddListener(std::string_view type, MessageHandler handler, int priority = 0);
  void AddPermanentListener(std::string_view type, MessageHandler handler, int priority = 0);
  // Ordinary listeners only.
  void RemoveListener(std::string_view type, const MessageHandler& handler);
  void ClearListeners();
  void Send(Message* message);
  void Send(Message& message) { Send(&message); }
  void Dispatch(std::string_view type, Message& message);
  static void InsertByPriority(ListenerList& list, std::shared_ptr<MessageListener> listener);

  std::size_t ListenerCount(std::string_view type) const;

 private:
  friend class Singleton<MessageCenter>;
  MessageCenter() = default;
  void Add(std::map<std::string, ListenerList, std::less<>>& table, std::string_view type, MessageHandler handler,
           int priority);
  // Calls the table's listeners for the type from a snapshot of its own, so
  // a send from a handler cannot cut this dispatch short.
  void CallFrom(const std::map<std::string, ListenerList, std::less<>>& table, std::string_view type, Message& message);

  std::map<std::string, ListenerList, std::less<>> listeners_;
  std::map<std::string, ListenerList, std::less<>> permanentListeners_;
  // One snapshot per nesting depth, reused, so a dispatch makes no list.
  std::vector<std::vector<MessageListener*>> snapshots_;
  std::size_t depth_ = 0;
  // Listeners removed while a dispatch runs live until it ends, so the
  // snapshots never point at freed ones.
  ListenerList graveyard_;
};

}  // namespace qv

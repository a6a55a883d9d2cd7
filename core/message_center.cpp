/*
 * Delivers messages synchronously to the listeners registered for their type, and stores the named
 * values and callbacks that can travel with them. Send hands the message to Dispatch, which runs
 * CallFrom on the ordinary table and then on the permanent one. CallFrom walks a snapshot of raw
 * listener pointers, one slot per depth_, so handlers may add, remove or send while it runs.
 * Removal during a dispatch therefore marks the listener and keeps it in graveyard_, which is
 * emptied when the outermost CallFrom ends.
 */
#include "core/message_center.h"

namespace qv {

// ---- ParamHolder ----

std::any ParamHolder::GetParam(std::string_view name) const {
  if (!params_ || name.empty()) return {};
  auto it = params_->find(name);
  return it == params_->end() ? std::any{} : it->second;
}

void ParamHolder::SetParam(std::string_view name, std::any value) {
  if (name.empty()) return;
  if (!params_) params_ = std::make_unique<std::map<std::string, std::any, std::less<>>>();
  params_->insert_or_assign(std::string(name), std::move(value));
}

void ParamHolder::RemoveParam(std::string_view name) {
  if (!params_ || name.empty()) return;
  if (auto it = params_->find(name); it != params_->end()) params_->erase(it);
}

bool ParamHolder::ContainsParam(std::string_view name) const {
  return params_ && !name.empty() && params_->find(name) != params_->end();
}

const std::map<std::string, std::any, std::less<>>& ParamHolder::Params() const {
  static const std::map<std::string, std::any, std::less<>> kNone;
  // The shared empty map gives a valid reference before the first SetParam. A caller that holds on
  // to it will not see parameters set later, as those go into a new map.
  return params_ ? *params_ : kNone;
}

void ParamHolder::CopyParams(const std::map<std::string, std::any, std::less<>>& params) {
  for (const auto& [k, v] : params) SetParam(k, v);
}

// ---- Message ----

Message::Message(std::string messageType, std::any sender, std::any content,
                 const std::map<std::string, std::any, std::less<>>& params)
    : type_(std::move(messageType)), sender_(std::move(sender)), content_(std::move(content)) {
  // Tests type_ because messageType has already been moved from.
  if (type_.empty()) throw std::invalid_argument("Message() : messageType should not be null !");
  CopyParams(params);
}

void Message::Send() { MessageCenter::GetInstance().Send(this); }

// The message lives in this stack frame and is gone when the send returns, so handlers must copy
// whatever they want to keep.
void Message::SendType(std::string type) {
  Message m(std::move(type));
  m.Send();
}

void Message::SendWithContent(std::string type, std::any content) {
  Message m(std::move(type));
  m.SetContent(std::move(content));
  m.Send();
}

void Message::SendWithReply(std::string type, MessageReplyDelegate reply) {
  Message m(std::move(type));
  m.SetReply(std::move(reply));
  m.Send();
}

// ---- ArgsBag ----

ArgsBag::~ArgsBag() = default;

ArgsBag::ArgsBag(std::string name, std::any value, const std::map<std::string, std::any, std::less<>>& params)
    : name_(std::move(name)), value_(std::move(value)) {
  CopyParams(params);
}

void ArgsBag::SetCallback(std::string_view name, std::function<void()> fn) {
  if (name.empty() || !fn) return;
  if (!callbacks_) callbacks_ = std::make_unique<std::map<std::string, std::function<void()>, std::less<>>>();
  callbacks_->insert_or_assign(std::string(name), std::move(fn));
}

void ArgsBag::RemoveCallback(std::string_view name) {
  if (!callbacks_ || name.empty()) return;
  if (auto it = callbacks_->find(name); it != callbacks_->end()) callbacks_->erase(it);
}

bool ArgsBag::ContainsCallback(std::string_view name) const {
  return callbacks_ && !name.empty() && callbacks_->find(name) != callbacks_->end();
}

// Returns a copy, so the caller can run it even if it removes its own entry.
std::function<void()> ArgsBag::GetCallback(std::string_view name) const {
  if (!callbacks_ || name.empty()) return {};
  auto it = callbacks_->find(name);
  return it == callbacks_->end() ? std::function<void()>{} : it->second;
}

// ---- MessageCenter ----

void MessageCenter::InsertByPriority(ListenerList& list, std::shared_ptr<MessageListener> listener) {
  // The strict comparison keeps equal priorities in arrival order: adding 3 to 5, 3, 0 stops at
  // the 0 and gives 5, 3, 3, 0.
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->priority < listener->priority) {
      list.insert(it, std::move(listener));
      return;
    }
  list.push_back(std::move(listener));
}

void MessageCenter::Add(std::map<std::string, ListenerList, std::less<>>& table, std::string_view type,
                        MessageHandler handler, int priority) {
  if (type.empty() || !handler) return;
  auto it = table.find(type);
  if (it == table.end()) it = table.emplace(std::string(type), ListenerList{}).first;
  for (const auto& l : it->second)
    if (l->handler == handler) return;  // the first priority stays
  InsertByPriority(it->second, std::make_shared<MessageListener>(MessageListener{std::move(handler), priority}));
}

void MessageCenter::AddListener(std::string_view type, MessageHandler handler, int priority) {
  Add(listeners_, type, std::move(handler), priority);
}

void MessageCenter::AddPermanentListener(std::string_view type, MessageHandler handler, int priority) {
  Add(permanentListeners_, type, std::move(handler), priority);
}

void MessageCenter::RemoveListener(std::string_view type, const MessageHandler& handler) {
  if (type.empty() || !handler) return;
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto l = list.begin(); l != list.end(); ++l)
    if ((*l)->handler == handler) {
      (*l)->removed = true;
      (*l)->priority = -1;
      // The copy has to be taken before the erase, which may drop the last owner while a snapshot
      // still points at the listener.
      if (depth_ > 0) graveyard_.push_back(*l);
      list.erase(l);
      // Erasing the entry ends the life of list, hence the return straight after. CallFrom no
      // longer reads the table once its snapshot is filled.
      if (list.empty()) listeners_.erase(it);
      return;
    }
}

void MessageCenter::ClearListeners() {
  for (auto& [type, list] : listeners_) {
    for (auto& l : list) {
      l->removed = true;
      l->priority = -1;
      if (depth_ > 0) graveyard_.push_back(l);
    }
    list.clear();
  }
  listeners_.clear();
}

void MessageCenter::Send(Message* message) {
  if (message) Dispatch(message->Type(), *message);
}

void MessageCenter::CallFrom(const std::map<std::string, ListenerList, std::less<>>& table, std::string_view type,
                             Message& message) {
  auto it = table.find(type);
  if (it == table.end()) return;
  // The outermost call takes slot 0, and a send from one of its handlers takes slot 1.
  const std::size_t mine = depth_;
  if (snapshots_.size() <= mine) snapshots_.resize(mine + 1);
  auto& snapshot = snapshots_[mine];
  snapshot.clear();
  // A listener that a handler adds to this table is not in this snapshot, so this pass does not
  // call it.
  for (const auto& l : it->second) snapshot.push_back(l.get());
  // By index: a nested dispatch may grow snapshots_ and move the lists.
  struct Guard {
    MessageCenter* c;
    std::size_t index;
    // Runs even when a handler throws. When a nested call ends, depth_ goes from 2 to 1 and
    // graveyard_ is kept, since the outer snapshot may still point into it; at 0 it is freed.
    ~Guard() {
      c->snapshots_[index].clear();
      if (--c->depth_ == 0) c->graveyard_.clear();
    }
  } guard{this, mine};
  ++depth_;
  for (std::size_t i = 0; i < snapshots_[mine].size(); ++i) {
    const MessageListener& l = *snapshots_[mine][i];
    if (!l.removed) l.handler(message);
  }
}

void MessageCenter::Dispatch(std::string_view type, Message& message) {
  CallFrom(listeners_, type, message);
  // This snapshot is taken after the ordinary handlers have run, so a permanent listener that one
  // of them adds for this type is already called here.
  CallFrom(permanentListeners_, type, message);
}

std::size_t MessageCenter::ListenerCount(std::string_view type) const {
  std::size_t n = 0;
  if (auto it = listeners_.find(type); it != listeners_.end()) n += it->second.size();
  if (auto it = permanentListeners_.find(type); it != permanentListeners_.end()) n += it->second.size();
  return n;
}

}  // namespace qv

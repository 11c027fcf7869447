// The process-wide table of named events: any part of the game raises an
// event by name with one argument of any kind (or none, an empty std::any),
// and every listener subscribed to that name is called, in the order of
// subscription. The table lives for the whole run (reset only between
// tests) and is created empty at first use. Main thread only.
//
// Subscribe hands back a token naming the listener; subscribing the same
// token again adds the same listener once more (it is then called twice),
// and Unsubscribe removes its last occurrence from that name's list. A
// listener that subscribes or unsubscribes while an event is being raised
// takes effect from the next raise. An exception thrown by a listener is
// logged and the other listeners still run.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace game {

class EventManager {
 public:
  using Listener = std::function<void(const std::any& param)>;

  // Names one listener; copies name the same one. An empty token names none.
  class ListenerToken {
   public:
    ListenerToken() = default;
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const ListenerToken& other) const { return fn_ == other.fn_; }

   private:
    friend class EventManager;
    explicit ListenerToken(std::shared_ptr<const Listener> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<const Listener> fn_;
  };

  // Appends `listener` to the list of `eventName`, creating the list when
  // the name is new.
  static ListenerToken Subscribe(const std::string& eventName, Listener listener);
  // Appends the listener `token` names once more; an empty token adds nothing.
  static ListenerToken Subscribe(const std::string& eventName, const ListenerToken& token);
  // Removes the last occurrence of the listener from the list of
  // `eventName`; an unknown name or a listener not in the list changes
  // nothing.
  static void Unsubscribe(const std::string& eventName, const ListenerToken& token);
  // Calls every listener of `eventName` with `param`; a name without
  // listeners does nothing.
  static void TriggerEvent(const std::string& eventName, const std::any& param = {});

  // Occurrences in the list of `eventName` (0 for an unknown name).
  static int ListenerCount(const std::string& eventName);
};

}  // namespace game

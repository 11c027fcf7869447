/*
 * Keeps listeners in one table from event name to an ordered list of shared function pointers.
 * Subscribe appends, Unsubscribe removes by pointer identity, and TriggerEvent calls a copy of the
 * list. A name stays in the table only while it has listeners.
 */
#include "game/progression/event_manager.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace game {

namespace {

using Entry = std::shared_ptr<const EventManager::Listener>;

std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
  static std::map<std::string, std::vector<Entry>, std::less<>> table;
  // A static initialiser runs once, so the reset hook is registered a single time, together with
  // the table's first use.
  static const bool registered = [] {
    engine::ProcessState::Register("game::EventManager", [] { table.clear(); });
    return true;
  }();
  (void)registered;
  return table;
}

}  // namespace

EventManager::ListenerToken EventManager::Subscribe(const std::string& eventName,
                                                    Listener listener) {
  if (!listener) return {};
  // Each call makes a new pointer, so subscribing the same function twice yields two unequal
  // tokens.
  ListenerToken token(std::make_shared<const Listener>(std::move(listener)));
  return Subscribe(eventName, token);
}

EventManager::ListenerToken EventManager::Subscribe(const std::string& eventName,
                                                    const ListenerToken& token) {
  if (!token) return token;
  Table()[eventName].push_back(token.fn_);
  return token;
}

void EventManager::Unsubscribe(const std::string& eventName, const ListenerToken& token) {
  auto& table = Table();
  auto it = table.find(eventName);
  if (it == table.end() || !token) return;
  auto& list = it->second;
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
    if (*entry == token.fn_) {
      // A reverse iterator's base() lies one past its element, hence the next. In [A, B, A],
      // removing A matches index 2, next(entry).base() points at index 2, and [A, B] remains.
      list.erase(std::next(entry).base());
      break;
    }
  }
  if (list.empty()) table.erase(it);
}

void EventManager::TriggerEvent(const std::string& eventName, const std::any& param) {
  auto& table = Table();
  auto it = table.find(eventName);
  if (it == table.end()) return;
  // A snapshot: listeners may change the table while they run.
  const std::vector<Entry> listeners = it->second;
  // The copied pointers also keep a listener alive if it unsubscribes itself while running.
  for (const auto& listener : listeners) {
    try {
      (*listener)(param);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Exception in a listener of \"" + eventName + "\": " + e.what());
    } catch (...) {
      engine::Debug::LogError("Exception in a listener of \"" + eventName + "\"");
    }
  }
}

int EventManager::ListenerCount(const std::string& eventName) {
  auto& table = Table();
  auto it = table.find(eventName);
  return it == table.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace game

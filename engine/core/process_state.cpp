/*
 * Keeps a mutex-guarded list of named reset functions, checks each name's form on registration,
 * and runs the resets from last to first on request.
 */
#include "engine/core/process_state.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

std::mutex g_mutex;
// A function-local static is built on first use, so static initialisers elsewhere can register
// whatever order they run in.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool IsIdentifier(const std::string& part) {
  // The cast matters: isdigit is undefined for a negative char.
  if (part.empty() || std::isdigit(static_cast<unsigned char>(part[0]))) return false;
  return std::all_of(part.begin(), part.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// "a::B" or "a::b::C": two or more identifiers joined by "::".
bool IsQualifiedName(const std::string& name) {
  size_t parts = 0;
  for (size_t at = 0;;) {
    const size_t next = name.find("::", at);
    // An empty part fails too, so "a::" and "::B" are rejected here, while a plain "a" passes and
    // fails the count below.
    if (!IsIdentifier(name.substr(at, next == std::string::npos ? next : next - at))) return false;
    ++parts;
    if (next == std::string::npos) break;
    at = next + 2;
  }
  return parts >= 2;
}

}  // namespace

void ProcessState::Register(const std::string& name, std::function<void()> reset) {
  if (!IsQualifiedName(name))
    throw std::invalid_argument("a process state name is a qualified C++ name, not \"" + name +
                                "\"");
  std::lock_guard lock(g_mutex);
  auto& entries = Entries();
  auto found =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  if (found != entries.end())
    found->reset = std::move(reset);
  else
    entries.push_back({name, std::move(reset)});
}

void ProcessState::ResetAll() {
  std::vector<Entry> copy;
  {
    std::lock_guard lock(g_mutex);
    // Resets run on a copy with the lock released, so one that calls Register does not deadlock.
    copy = Entries();
  }
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) it->reset();
}

}  // namespace engine

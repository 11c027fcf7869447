/*
 * Keeps a list of armed faults under one mutex and hands them out to matching operations. The four
 * arming calls go through Arm, which appends an entry; Take walks the list in arming order and
 * uses up the first match. An entry leaves the list with its last use or when Clear empties it.
 */
#include "cloud/faults.h"

#include <mutex>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"

namespace cloud {
namespace {

struct Armed {
  std::string op;
  std::string path;
  Fault fault;
  int uses;
};

std::mutex g_mutex;
std::vector<Armed> g_armed;
std::once_flag g_registered;

void Arm(std::string op, std::string path, Fault fault, int count) {
  std::call_once(g_registered, [] { engine::ProcessState::Register("cloud::Faults", [] { Faults::Clear(); }); });
  // Each entry therefore starts with at least one use, which the countdown to exactly zero in Take
  // relies on.
  if (count <= 0) return;
  std::lock_guard lock(g_mutex);
  g_armed.push_back({std::move(op), std::move(path), std::move(fault), count});
}

}  // namespace

void Faults::FailNext(std::string op, std::string path, engine::Error error, int count) {
  Arm(std::move(op), std::move(path), Fault{Fault::Kind::Fail, std::move(error), 0}, count);
}
void Faults::CancelNext(std::string op, std::string path, int count) {
  Arm(std::move(op), std::move(path), Fault{Fault::Kind::Cancel, {}, 0}, count);
}
void Faults::DelayNext(std::string op, std::string path, int frames, int count) {
  Arm(std::move(op), std::move(path), Fault{Fault::Kind::Delay, {}, frames}, count);
}
void Faults::NoSnapshotNext(std::string op, std::string path, int count) {
  Arm(std::move(op), std::move(path), Fault{Fault::Kind::NoSnapshot, {}, 0}, count);
}

bool Faults::PathMatches(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return true;
  if (pattern.back() == '*') {
    auto prefix = pattern.substr(0, pattern.size() - 1);
    return path.substr(0, prefix.size()) == prefix;
  }
  return pattern == path;
}

std::optional<Fault> Faults::Take(std::string_view op, std::string_view path) {
  std::lock_guard lock(g_mutex);
  for (auto it = g_armed.begin(); it != g_armed.end(); ++it) {
    if (!it->op.empty() && it->op != op) continue;
    if (!PathMatches(it->path, path)) continue;
    // Copied before the erase, which would leave the iterator invalid.
    Fault fault = it->fault;
    if (--it->uses == 0) g_armed.erase(it);
    return fault;
  }
  return std::nullopt;
}

int Faults::Armed() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_armed.size());
}

void Faults::Clear() {
  std::lock_guard lock(g_mutex);
  g_armed.clear();
}

void Faults::AfterFrames(int frames, std::function<void()> fn) {
  if (frames <= 0) {
    engine::MainThread::Post(std::move(fn));
    return;
  }
  // With 2 frames, two drains only count down and the third runs fn, provided a job posted during
  // a drain waits for the next one.
  engine::MainThread::Post([frames, fn = std::move(fn)]() mutable { AfterFrames(frames - 1, std::move(fn)); });
}

}  // namespace cloud

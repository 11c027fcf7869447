/*
 * Holds callables in a mutex-guarded queue, runs them in batches on the thread that drains it, and
 * remembers which thread counts as the main one.
 */
#include "engine/core/main_thread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
std::thread::id g_main_id = std::this_thread::get_id();

}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(work));
}

int MainThread::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // Taking the whole queue lets items run unlocked, so one that posts again neither deadlocks
    // nor extends this batch.
    batch.swap(g_queue);
  }
  int ran = 0;
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in a main-thread continuation: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in a main-thread continuation");
    }
    // An item that threw counts too.
    ++ran;
  }
  return ran;
}

int MainThread::Pending() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_queue.size());
}

void MainThread::Clear() {
  // Declared before the lock, so the dropped items are destroyed after it is released.
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(g_mutex);
  dropped.swap(g_queue);
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main_id; }
void MainThread::SetMainThreadToCurrent() { g_main_id = std::this_thread::get_id(); }

}  // namespace engine

// The main-thread queue: work posted from any thread runs on the main thread
// in the order it was posted, when the engine drains the queue (step 3 of a
// frame). Work posted while draining runs in the next frame.
#pragma once

#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> work);
  // Runs what was queued before the call; returns how many items ran.
  // Exceptions thrown by an item are logged and the rest still run.
  static int Drain();
  static int Pending();
  // Drops queued work unrun (test fixtures between tests).
  static void Clear();
  // True while called from the thread that drains the queue.
  static bool IsMainThread();
  static void SetMainThreadToCurrent();
};

}  // namespace engine

#include "cloud/config/service_worker.h"

namespace cloud {

ServiceWorker::ServiceWorker() : thread_([this] { Loop(); }) {}

ServiceWorker::~ServiceWorker() {
  Close();
}

bool ServiceWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (closing_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void ServiceWorker::Close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable() && !IsWorkerThread()) thread_.join();
}

bool ServiceWorker::IsWorkerThread() const {
  return std::this_thread::get_id() == thread_.get_id();
}

void ServiceWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // closing, and everything queued has run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {
      // Run() guards its own jobs; a raw job must not take the worker down.
    }
  }
}

}  // namespace cloud

// The worker thread of one cloud service: jobs run one at a time in the
// order they were posted, off the main thread. Run() turns a job into a
// Task (done with the job's Result or faulted with its error) and obeys
// cloud::Faults first (Fail, Cancel, Delay, NoSnapshot).
// Close() lets queued jobs finish, then joins; jobs posted after it fail
// with "unavailable". Safe to call from any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "cloud/faults.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace cloud {

class ServiceWorker {
 public:
  ServiceWorker();
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // False when the worker is closed; the job is then dropped.
  bool Post(std::function<void()> job);
  void Close();
  bool IsWorkerThread() const;

  // Asks Faults::Take(op, path), then runs work on the worker and completes
  // the task with its outcome. A delayed job still runs at once; only its
  // completion waits for the main-thread frames.
  template <class T>
  engine::Task<T> Run(std::string_view op, std::string_view path,
                      std::function<engine::Result<T>()> work) {
    int delay_frames = 0;
    if (auto settled = FaultShortcut<T>(op, path, delay_frames)) return *settled;
    engine::TaskCompletionSource<T> source;
    bool posted = Post([source, work = std::move(work), delay_frames] {
      Complete(source, Guarded(work), delay_frames);
    });
    if (!posted)
      source.SetError(engine::Error(engine::ErrorKind::kUnavailable, "the service is closed"));
    return source.GetTask();
  }

  // The task that an armed fault settles without the work (Fail, Cancel,
  // NoSnapshot: never completes); nullopt when the work must run, with
  // delay_frames set for a Delay.
  template <class T>
  static std::optional<engine::Task<T>> FaultShortcut(std::string_view op, std::string_view path,
                                                      int& delay_frames) {
    delay_frames = 0;
    auto fault = Faults::Take(op, path);
    if (!fault) return std::nullopt;
    switch (fault->kind) {
      case Fault::Kind::Fail:
        return engine::Task<T>::FromError(fault->error);
      case Fault::Kind::Cancel:
        return engine::Task<T>::FromCanceled();
      case Fault::Kind::NoSnapshot:
        return engine::TaskCompletionSource<T>().GetTask();
      case Fault::Kind::Delay:
        delay_frames = fault->frames;
        break;
    }
    return std::nullopt;
  }

  // Completes at once, or delay_frames main-thread frames late.
  template <class T>
  static void Complete(const engine::TaskCompletionSource<T>& source, engine::Result<T> result,
                       int delay_frames) {
    if (delay_frames <= 0) {
      source.Complete(std::move(result));
      return;
    }
    Faults::AfterFrames(delay_frames - 1, [source, result] { source.Complete(result); });
  }

  template <class T>
  static engine::Result<T> Guarded(const std::function<engine::Result<T>()>& work) {
    try {
      return work();
    } catch (const std::exception& e) {
      return engine::Error(engine::ErrorKind::kInternal, e.what());
    } catch (...) {
      return engine::Error(engine::ErrorKind::kInternal, "unknown failure in a service job");
    }
  }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace cloud

// A document database on a fresh temporary cloud folder, signed in as
// "alice", with helpers that wait for the store's worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "cloud/documents/documents.h"
#include "cloud/faults.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "tests/support/temp_dir.h"

namespace cloud_testing {

template <class T>
engine::Task<T> Wait(engine::Task<T> task) {
  EXPECT_TRUE(testing_support::PumpMainThreadUntil([&] { return task.IsCompleted(); }))
      << "the task never completed";
  return task;
}

// The value of a task that must succeed.
template <class T>
T Await(engine::Task<T> task) {
  Wait(task);
  if (!task.IsCompletedSuccessfully()) {
    ADD_FAILURE() << "task did not succeed: " << task.Exception().FullText();
    throw std::runtime_error("task failed");
  }
  return task.Result();
}

inline void Ok(engine::Task<void> task) {
  Wait(task);
  EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
}

template <class T>
std::string ErrorKind(engine::Task<T> task) {
  Wait(task);
  if (task.IsCanceled()) return "<cancelled>";
  if (!task.IsFaulted()) return "<succeeded>";
  return task.Exception().Kind();
}

class DocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProcessState::ResetAll();
    engine::MainThread::SetMainThreadToCurrent();
    engine::MainThread::Clear();
    cloud::Faults::Clear();
    ASSERT_TRUE(db.Open(dir.str()).ok());
    db.SetIdentitySource([this] { return uid; });
  }
  void TearDown() override {
    db.Close();
    engine::MainThread::Clear();
    cloud::Faults::Clear();
  }

  cloud::DocumentSnapshot Read(const std::string& path) {
    return Await(db.AsServer().Document(path).GetSnapshotAsync());
  }
  void Put(const std::string& path, cloud::Map fields) {
    Ok(db.AsServer().Document(path).SetAsync(std::move(fields)));
  }
  // Waits for the worker, without running the main-thread queue, until it
  // has posted something there.
  static bool QueuedForMainThread() {
    for (int i = 0; i < 5000; ++i) {
      if (engine::MainThread::Pending() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Runs the main-thread queue n times, as n frames would.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainThread::Drain();
  }

  testing_support::TempDir dir{"docs"};
  cloud::Documents db;
  std::string uid = "alice";
};

}  // namespace cloud_testing

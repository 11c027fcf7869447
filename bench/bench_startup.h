// The start-up of one benchmark: class-level state and engine time reset,
// the log kept off standard error, and the program's start-up
// (scenes::GameStartup) opened with the layers the settings name: the
// engine alone by default. Closing it (or its end) closes them in reverse
// and resets the state again, so benchmarks of one program do not leak
// into each other.
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "scenes/game_startup.h"

class BenchStartup {
 public:
  explicit BenchStartup(scenes::GameStartupSettings settings = {})
      : startup_(Quiet(std::move(settings))) {
    status_ = startup_.Open();
  }
  ~BenchStartup() { Close(); }
  BenchStartup(const BenchStartup&) = delete;
  BenchStartup& operator=(const BenchStartup&) = delete;

  // Why the start-up failed, or "" when it is open.
  std::string Failure() const { return status_.ok() ? std::string() : status_.error().FullText(); }
  engine::Engine& engine() { return startup_.engine(); }

  void Close() {
    if (!startup_.IsOpen()) return;
    startup_.Close();
    Reset();
  }

 private:
  static void Reset() {
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Time::Reset();
  }
  static scenes::GameStartupSettings Quiet(scenes::GameStartupSettings settings) {
    Reset();
    engine::Debug::SetStderrEnabled(false);
    return settings;
  }

  scenes::GameStartup startup_;
  engine::Status status_;
};

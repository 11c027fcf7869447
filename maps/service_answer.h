// How a map service hands its answer back: always on the main thread, the
// task completed with the answer, or failed with the error after a warning
// that names the request ("Reverse geocoding failed: ...").
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/task.h"

namespace maps {

template <class T>
void DeliverAnswer(engine::TaskCompletionSource<T> source, std::optional<T> answer, engine::Error error,
                   std::string failure_label) {
  engine::MainThread::Post([source, answer = std::move(answer), error, failure_label] {
    if (answer) {
      source.SetResult(*answer);
      return;
    }
    engine::Debug::LogWarning(failure_label + " failed: " + error.Message());
    source.SetError(error);
  });
}

}  // namespace maps

// How a map service hands its answer back: always on the main thread, the
// task completed with the answer, or failed with the error after a warning
// that names the request ("Reverse geocoding failed: ...").
#pragma once

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace maps {

template <class T>
void DeliverAnswer(engine::TaskCompletionSource<T> source, engine::Result<T> answer,
                   std::string failure_label) {
  engine::MainThread::Post([source, answer = std::move(answer), failure_label] {
    if (!answer.ok()) engine::Debug::LogWarning(failure_label + " failed: " + answer.Message());
    source.Complete(answer);
  });
}

}  // namespace maps

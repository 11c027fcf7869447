// Fault injection for the hosted-service stand-ins. A test arms a fault for
// the next N operations that match an operation kind and a path; every cloud
// service asks Faults::Take before it does the work, so failure paths of the
// game run against the real store.
//
// Operation kinds are the services' own: "documents.get", "documents.query",
// "documents.set", "documents.update", "documents.create", "documents.add",
// "documents.delete", "documents.listen", "auth.signUp", "auth.signIn",
// "auth.reload", "auth.phone", "storage.put", "storage.get", "storage.url", ...
// An empty kind matches every operation. A path matches when it is equal, or,
// for a pattern ending in "*", when it starts with what comes before the "*";
// an empty pattern matches every path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace cloud {

struct Fault {
  enum class Kind {
    Fail,        // the operation fails with `error`
    Cancel,      // the operation's task is cancelled
    Delay,       // the operation completes `frames` main-thread frames late
    NoSnapshot,  // a read delivers nothing: its task never completes
  };
  Kind kind = Kind::Fail;
  engine::Error error;
  int frames = 0;
};

class Faults {
 public:
  static void FailNext(std::string op, std::string path, engine::Error error, int count = 1);
  static void CancelNext(std::string op, std::string path, int count = 1);
  static void DelayNext(std::string op, std::string path, int frames, int count = 1);
  static void NoSnapshotNext(std::string op, std::string path, int count = 1);

  // Called by the services: the armed fault for this operation, if any,
  // counting one use of it. Thread-safe.
  static std::optional<Fault> Take(std::string_view op, std::string_view path);
  static int Armed();  // faults with uses left
  static void Clear();

  // Runs fn on the main thread after `frames` drains of the main-thread
  // queue (0: in the next drain).
  static void AfterFrames(int frames, std::function<void()> fn);

  static bool PathMatches(std::string_view pattern, std::string_view path);
};

}  // namespace cloud

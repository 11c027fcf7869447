// Runs the cloud client's start-up check once per run, from the first
// copy of this persistent component, and records the outcome: IsFirebaseReady
// turns true (and OnFirebaseInitialized is raised) only when the check
// reports the services available. Nothing waits for it; a failed check is
// logged and the game goes on. Later copies destroy their own object
// without a second check.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace game {

class FirebaseManager : public engine::Component {
 public:
  static FirebaseManager* Instance() { return instance_.get(); }
  static bool IsFirebaseReady() { return ready_; }

  engine::Event<> OnFirebaseInitialized;

  void Awake() override;
  void InitializeFirebase();

 private:
  static engine::Ref<FirebaseManager> instance_;
  static bool ready_;
};

}  // namespace game

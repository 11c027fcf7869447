/*
 * Awake settles which copy holds instance_ and starts the check; the check's continuation, run on
 * the main thread, is what sets ready_ and raises the event. Both statics outlive the component,
 * so Awake also registers a reset for them with ProcessState.
 */
#include "game/data/firebase_manager.h"

#include <string>

#include "cloud/config/dependency_check.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace game {

engine::Ref<FirebaseManager> FirebaseManager::instance_;
bool FirebaseManager::ready_ = false;

void FirebaseManager::Awake() {
  engine::ProcessState::Register("game::FirebaseManager", [] {
    instance_.Reset();
    ready_ = false;
  });
  // The return matters as much as the Destroy: without it a later copy would take over instance_
  // and start a second check.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  InitializeFirebase();
}

void FirebaseManager::InitializeFirebase() {
  // The check may finish after the component is gone, so the continuation holds a Ref and tests it
  // before raising the event.
  engine::Ref<FirebaseManager> self(this);
  cloud::DependencyCheck::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      [self](const engine::Task<cloud::DependencyStatus>& task) {
        if (!task.IsCompletedSuccessfully()) {
          engine::Debug::LogError(
              "Firebase dependency check failed: " +
              (task.IsCanceled() ? std::string("canceled") : task.Exception().FullText()));
          return;
        }
        const cloud::DependencyStatus status = task.Result();
        if (status != cloud::DependencyStatus::Available) {
          engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                  std::string(cloud::DependencyCheck::Name(status)));
          return;
        }
        engine::Debug::Log("Firebase initialized successfully.");
        // Set before the event, so a listener that asks IsFirebaseReady already gets true.
        ready_ = true;
        if (FirebaseManager* manager = self.get()) manager->OnFirebaseInitialized.Invoke();
      });
}

}  // namespace game

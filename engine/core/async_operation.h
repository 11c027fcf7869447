// The progress of an asynchronous scene load or unload. A load's progress
// rises to 0.9 once the scene is ready and stays there while
// allowSceneActivation is false; once allowed, the scene is activated at the
// end of a frame, progress becomes 1 and isDone true.
#pragma once

namespace engine {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_activation_; }
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }

 private:
  friend class SceneLoader;
  float progress_ = 0;
  bool done_ = false;
  bool allow_activation_ = true;
};

}  // namespace engine

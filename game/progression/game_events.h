// The names of the game's named events (EventManager), in one place so that
// the code that raises an event and the achievements that listen for it
// cannot drift apart. Achievement content names these in its
// "triggerEventName" fields. None of them carries an argument unless the
// raiser says so; an event without one counts 1 towards an achievement.
#pragma once

namespace game {

struct GameEvents {
  static constexpr const char* DevuvuvCollected = "DevuvuvCollected";  // a cassette collected
  static constexpr const char* LettreCollected = "LettreCollected";    // a letter collected
  static constexpr const char* DevuvuvPerduCollected = "DevuvuvPerduCollected";  // a lost cassette
  static constexpr const char* TrajetCompleted = "TrajetCompleted";  // a trail completed
  static constexpr const char* MiniGameWon = "MiniGameWon";          // a mini-game won
  static constexpr const char* HuntStarted = "HuntStarted";          // a trail's hunt started
  static constexpr const char* WardrobeItemUnlocked = "WardrobeItemUnlocked";

  // Every name above, for content checks.
  static constexpr const char* All[] = {DevuvuvCollected,    LettreCollected, DevuvuvPerduCollected,
                                        TrajetCompleted,     MiniGameWon,     HuntStarted,
                                        WardrobeItemUnlocked};
};

}  // namespace game

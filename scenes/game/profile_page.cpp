/*
 * Lays out the profile page and hands its labels to one UserProfileManager. StatRow makes each
 * strip with its caption and returns only the value label, the part that has to change later. Once
 * every label exists, the manager is created, its fields are set and the logout button is bound to
 * it.
 */
#include "scenes/game/profile_page.h"

#include <string>

#include "game/signin/user_profile_manager.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vector2;

const Color kPageColor(0.980f, 0.953f, 0.902f);
const Color kWalletColor(0.890f, 0.722f, 0.353f);
const Color kRowColor(1, 1, 1, 0.7f);

// A caption on the left and the value label on the right, on one strip.
engine::Text& StatRow(engine::Transform& page, const std::string& name, const std::string& caption,
                      const std::string& initial, float y) {
  // The strip is made before its texts so that it draws behind them. With positions taken as
  // centres, the caption covers x from -440 to -20 and the value from -20 to 440, which leaves 20
  // units free at either end of the strip.
  SceneKit::Panel(name + "Row", page, {0, y}, {920, 120}, kRowColor).raycastTarget = false;
  SceneKit::Label(name + "Caption", page, caption, {-230, y}, {420, 100}, 44,
                  engine::TextAnchor::MiddleLeft)
      .raycastTarget = false;
  // The value has the plain name while its neighbours have a suffix, so "TotalPoints" finds the
  // changing text and "TotalPointsRow" the strip.
  engine::Text& value = SceneKit::Label(name, page, initial, {210, y}, {460, 100}, 48,
                                        engine::TextAnchor::MiddleRight);
  value.raycastTarget = false;
  return value;
}

}  // namespace

engine::GameObject& BuildProfilePage(engine::Transform& parent) {
  engine::CanvasGroup& group = SceneKit::Page("PROFILE PAGE", parent, kPageColor);
  engine::Transform& page = group.transform();
  SceneKit::Label("Title", page, "Profile", {0, 780}, {900, 140}, 72);

  engine::Text& level =
      SceneKit::Label("Level_XP", page, "Level 1 - 0 XP", {0, 620}, {920, 100}, 56);
  level.raycastTarget = false;
  // Rows step down by 140 and are 120 high, so 20 units stay free between them. The last one ends
  // at -180 and the wallet begins at -250: a sixth row at this step would overlap it.
  engine::Text& points = StatRow(page, "TotalPoints", "Points", "0 Points", 440);
  engine::Text& distance = StatRow(page, "DistanceTraveled", "Distance", "0.00 KM", 300);
  engine::Text& trails = StatRow(page, "TrajetCompleted", "Trails completed", "0", 160);
  engine::Text& items = StatRow(page, "ItemsCollected", "Items collected", "0", 20);
  engine::Text& achievements = StatRow(page, "Achievements", "Achievements", "0/0", -120);

  engine::Image& wallet = SceneKit::Panel("Wallet", page, {0, -340}, {920, 180}, kWalletColor);
  wallet.raycastTarget = false;
  // A child of the wallet panel, so {0, 0} is the panel's middle and the text moves with the
  // panel.
  engine::Text& walletPoints =
      SceneKit::Label("WalletPoints", wallet.transform(), "0 Points", {0, 0}, {860, 140}, 60);
  walletPoints.raycastTarget = false;

  engine::Button& logout = SceneKit::Button("LogoutButton", page, "Log out", {0, -620});

  engine::GameObject& managerObject = SceneKit::Group("UserProfileManager", &page);
  auto& profile = managerObject.AddComponent<game::UserProfileManager>();
  // The texts given above stay on the labels until something writes to them through these fields.
  profile.Level_XP = level;
  profile.TotalPoints = points;
  profile.WalletPoints = walletPoints;
  profile.TrajetCompleted = trails;
  profile.ItemsCollected = items;
  profile.DistanceTraveled = distance;
  profile.Achievements = achievements;
  logout.onClick.AddPersistentListener(profile, &game::UserProfileManager::LogoutAndBacktoScene);
  return group.gameObject();
}

}  // namespace scenes

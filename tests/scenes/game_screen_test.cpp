// The game screen as a player meets it: the map under the pages, the page
// bar that reaches every page, and the map's own controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_driver.h"
#include "engine/render/video_player.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game/map/gps_manager.h"
#include "game/map/map_drag.h"
#include "game/shell/navigation_manager.h"
#include "game/shell/notification_manager.h"
#include "scenes/kit/editable_fields.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using engine::GameObject;
using engine::InputDriver;
using engine::Vector2;

class GameScreen : public scenes_test::SceneFixture {
 protected:
  void TearDown() override {
    InputDriver::Clear();
    SceneFixture::TearDown();
  }
  void Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    Step(2);
  }
  void Drag(Vector2 from, Vector2 to) {
    InputDriver::PressFinger(0, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
      InputDriver::MoveFinger(0, from + (to - from) * (i / 10.0f));
      Step();
    }
    InputDriver::ReleaseFinger(0);
    Step(2);
  }
  static game::NavigationManager& Navigator() {
    return *GameObject::Find("MainNavigationManager")->GetComponent<game::NavigationManager>();
  }
};

// Each page of the main navigator has a button on the bar, in page order,
// and tapping it shows that page; an empty slot (the collection, for now)
// has none.
TEST_F(GameScreen, EveryPageOfTheMainNavigatorIsReachedByTappingItsBarButton) {
  Open("Game");
  game::NavigationManager& navigator = Navigator();
  ASSERT_EQ(game::NavigationManager::Instance.get(), &navigator);
  const std::vector<std::pair<std::string, int>> tabs = {{"ProfileTab", 1},  {"AwardsTab", 3},
                                                         {"SettingsTab", 4}, {"EditTab", 5},
                                                         {"WardrobeTab", 6}, {"MapTab", 0}};
  GameObject* bar = GameObject::Find("Canvas/PageBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->transform().childCount(), static_cast<int>(tabs.size()));
  int pages = 0;
  for (const auto& page : navigator.canvasGroups) pages += page ? 1 : 0;
  EXPECT_EQ(pages, static_cast<int>(tabs.size()));
  EXPECT_FALSE(navigator.canvasGroups[2]);
  std::vector<std::pair<int, std::string>> byPage;
  for (const auto& [tab, index] : tabs) byPage.emplace_back(index, tab);
  std::sort(byPage.begin(), byPage.end());
  float left = -1;
  for (const auto& [index, name] : byPage) {
    EXPECT_GT(CentreOf("Canvas/PageBar/" + name).x, left) << name << " in page order";
    left = CentreOf("Canvas/PageBar/" + name).x;
    const auto* label =
        GameObject::Find("Canvas/PageBar/" + name + "/Text")->GetComponent<engine::Text>();
    EXPECT_LE(label->preferredWidth(),
              static_cast<engine::RectTransform&>(label->transform()).rect().width)
        << name << "'s label on one line";
  }

  for (const auto& [tab, index] : tabs) {
    TapOn("Canvas/PageBar/" + tab);
    engine::CanvasGroup* page = navigator.canvasGroups[index].get();
    ASSERT_TRUE(RunUntil([&] { return navigator.currentIndex == index && page->alpha == 1; }, 60,
                         tab + " showing page " + std::to_string(index)));
    EXPECT_TRUE(page->blocksRaycasts) << tab;
  }

  // The map overlay is the navigator's: ToggleMap fades it out and in.
  GameObject* overlay = GameObject::Find("Canvas/Pages/MapOverlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(navigator.CanvasGrp.get(), overlay->GetComponent<engine::CanvasGroup>());
  navigator.ToggleMap();
  ASSERT_TRUE(
      RunUntil([&] { return navigator.CanvasGrp->alpha == 0; }, 40, "the overlay faded out"));
  navigator.ToggleMap();
  ASSERT_TRUE(RunUntil([&] { return navigator.CanvasGrp->alpha == 1; }, 40, "the overlay back"));
}

// On the map page the map takes the touches: only the bar and the map's own
// card are in the way, and a drag on the map pans it. A page over the map,
// or a finger landing on the bar, pans nothing.
TEST_F(GameScreen, OverTheMapOnlyTheBarAndTheMapsOwnControlsTakeTouches) {
  Open("Game");
  Step(40);  // the introduction's panel fades in; it takes no touches
  const engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  for (int y = 10; y < 1920; y += 60)
    for (int x = 10; x < 1080; x += 60) {
      const auto hits = events->RaycastAll(Vector2(static_cast<float>(x), static_cast<float>(y)));
      if (hits.empty()) continue;
      engine::Transform& top = hits.front().gameObject->transform();
      const bool bar = top.IsChildOf(GameObject::Find("Canvas/PageBar")->transform());
      const bool card =
          top.IsChildOf(GameObject::Find("Canvas/Pages/MapOverlay/CityClips")->transform());
      EXPECT_TRUE(bar || card) << hits.front().gameObject->name() << " takes the touch at " << x
                               << ", " << y;
    }

  auto& map = *GameObject::Find("Map")->GetComponent<maps::MapView>();
  const maps::LatLon centre = map.CenterLatitudeLongitude();
  Drag({700, 60}, {700, 900});
  EXPECT_EQ(map.CenterLatitudeLongitude(), centre) << "a finger on the bar";
  Drag({700, 800}, {800, 1000});
  EXPECT_LT(map.CenterLatitudeLongitude().longitude, centre.longitude) << "a finger on the map";
  EXPECT_LT(map.CenterLatitudeLongitude().latitude, centre.latitude) << "a finger on the map";

  TapOn("Canvas/PageBar/ProfileTab");
  Step(40);
  const maps::LatLon panned = map.CenterLatitudeLongitude();
  Drag({700, 800}, {800, 1000});
  EXPECT_EQ(map.CenterLatitudeLongitude(), panned) << "a finger on the profile page";
}

TEST_F(GameScreen, TheNotificationSwitchesDriveTheGamesNotificationManager) {
  Open("SignIn");
  engine::Ref<game::NotificationManager> manager = game::NotificationManager::Instance;
  ASSERT_TRUE(manager);
  Open("Game");
  ASSERT_EQ(game::NotificationManager::Instance, manager) << "the scene's copy handed over";
  TapOn("Canvas/PageBar/SettingsTab");
  Step(40);
  ASSERT_TRUE(manager->notificationsEnabled);
  TapOn("SystemNotificationToggle/Background");
  EXPECT_FALSE(manager->notificationsEnabled);
  EXPECT_EQ(device::Preferences::Current().GetInt("NotificationsEnabled", 1), 0);
  ASSERT_FALSE(manager->notificationsOn);
  TapOn("NotificationToggle/Background");
  EXPECT_TRUE(manager->notificationsOn);
  EXPECT_EQ(device::Preferences::Current().GetInt("NotifOn", 0), 1);
}

// GPSManager comes up with the sign-in scene and stays; its debug panel is
// on the map only while it runs in debug mode, which a scenario can set.
TEST_F(GameScreen, TheGPSDebugPanelShowsInDebugModeAndSetsThePosition) {
  Open("SignIn");
  engine::Ref<game::GPSManager> gps = game::GPSManager::Instance;
  ASSERT_TRUE(gps);
  EXPECT_EQ(gps->gameObject().scene().name(), "DontDestroyOnLoad");
  Open("Game");
  EXPECT_EQ(GameObject::Find("GPSDebugPanel"), nullptr);

  ASSERT_TRUE(scenes::EditableFields::Set(gps->gameObject(), "GPSManager", "debugMode", true).ok());
  Open("Game");
  ASSERT_NE(GameObject::Find("GPSDebugPanel"), nullptr);
  GameObject::Find("GPSDebugPanel/DebugLatitude")
      ->GetComponent<engine::InputField>()
      ->SetText("33.5");
  GameObject::Find("GPSDebugPanel/DebugLongitude")
      ->GetComponent<engine::InputField>()
      ->SetText("-7.6");
  TapOn("GPSDebugPanel/ApplyDebugCoordinates");
  EXPECT_FLOAT_EQ(gps->latitude, 33.5f);
  EXPECT_FLOAT_EQ(gps->longitude, -7.6f);
  EXPECT_TRUE(log_.Contains("Debug coordinates set: 33.5, -7.6"));

  Open("SignIn");  // a logout builds the scene again: a second copy, the first still Instance
  EXPECT_EQ(game::GPSManager::Instance, gps);
  EXPECT_EQ(engine().Objects().FindAllOfType<game::GPSManager>().size(), 2u);
}

TEST_F(GameScreen, TheNextClipButtonPlaysTheNextCityClip) {
  Open("Game");
  Step(40);
  auto& player = *GameObject::Find("CityClips/ClipScreen")->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player.clip(), nullptr);
  EXPECT_EQ(player.clip()->name, "Jemaa el-Fnaa at dusk");
  EXPECT_TRUE(player.isPlaying());
  TapOn("CityClips/NextClipButton");
  EXPECT_EQ(player.clip()->name, "The Koutoubia minaret");
  EXPECT_TRUE(player.isPlaying());
}

}  // namespace

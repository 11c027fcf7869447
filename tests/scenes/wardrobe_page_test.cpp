// The wardrobe as a player meets it in the game scene: the page reached
// from the bar, the preview drawn by its cameras, the rows' buttons, and
// the wardrobe object a hunt places on the map, collected by the real
// marker.
#include <gtest/gtest.h>

#include <string>

#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_driver.h"
#include "engine/render/renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game/arhunt/object_collectible_script.h"
#include "game/progression/wardrobe_manager.h"
#include "scenes/game/wardrobe_map_object.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class WardrobePage : public scenes_test::SceneFixture {
 protected:
  scenes::GameStartupSettings Layers() override {
    scenes::GameStartupSettings s =
        With(kDevice | kPreferences | kCloud | kContent | kMaps | kScenes);
    s.open_scene_0 = false;
    return s;
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    SceneFixture::TearDown();
  }

  // A signed-in player who owns the fez and the lantern, in the game.
  void OpenAsOwnerOfTheFezAndTheLantern() {
    auto& auth = *cloud::Auth::DefaultInstance();
    auto created = auth.CreateUserWithEmailAndPassword("amal@example.com", "secret-1");
    ASSERT_TRUE(WaitFor([&] { return created.IsCompleted(); }, "the sign-up"));
    ASSERT_TRUE(created.IsCompletedSuccessfully());
    uid_ = created.Result().user_id;
    cloud::Map owned{{"482913", true}, {"604128", true}};
    auto seeded = cloud::Documents::DefaultInstance()
                      .Document("users/" + uid_ + "/userData/mainData")
                      .SetAsync(cloud::Map{{"WardrobeItems", cloud::Value(std::move(owned))}});
    ASSERT_TRUE(WaitFor([&] { return seeded.IsCompleted(); }, "the seed"));
    engine::SceneManager::LoadScene("Game");
    ASSERT_TRUE(WaitFor([&] { return GameObject::Find("w-lantern") != nullptr; }, "the rows"));
  }

  static std::string Caption(const std::string& row) {
    return GameObject::Find(row + "/EquipButton/Text")->GetComponent<engine::Text>()->text;
  }
  // How many pixels of the preview on the screen are close to `color`.
  static int PixelsNear(engine::Color color) {
    auto screen = engine::Renderer::RenderScreenNow();
    const engine::Rect preview = engine::RectTransformUtility::ScreenRect(
        static_cast<engine::RectTransform&>(GameObject::Find("WardrobePreview")->transform()));
    int near = 0;
    for (int y = static_cast<int>(preview.yMin()); y < static_cast<int>(preview.yMax()); y += 3)
      for (int x = static_cast<int>(preview.xMin()); x < static_cast<int>(preview.xMax()); x += 3) {
        const engine::Color c = screen->GetPixel(x, y);
        near += std::abs(c.r - color.r) + std::abs(c.g - color.g) + std::abs(c.b - color.b) < 0.25f;
      }
    return near;
  }

  std::string uid_;
};

// From the bar to the avatar wearing the fez, then to the lantern in the
// object view: the preview shows what each camera sees.
TEST_F(WardrobePage, TheBarOpensTheWardrobeAndThePreviewShowsWhatItsCamerasSee) {
  OpenAsOwnerOfTheFezAndTheLantern();
  TapOn("Canvas/PageBar/WardrobeTab");
  Step(40);
  EXPECT_EQ(Caption("w-fez"), "Equip");
  EXPECT_EQ(Caption("w-lantern"), "Visualize");
  const engine::Color fezRed(0.78f, 0.1f, 0.12f);
  const int redBefore = PixelsNear(fezRed * 0.9f);

  TapOn("w-fez/EquipButton");
  ASSERT_TRUE(RunUntil([] { return Caption("w-fez") == "Unequip"; }, 30, "the fez worn"));
  GameObject* hat = GameObject::Find("WardrobeStage/Avatar/HatBone");
  ASSERT_NE(hat, nullptr);
  ASSERT_EQ(hat->transform().childCount(), 1);
  EXPECT_EQ(hat->transform().GetChild(0)->gameObject().name(), "Red Fez (worn)");
  EXPECT_GT(PixelsNear(fezRed * 0.9f), redBefore + 50) << "the fez shows on the avatar";

  auto* preview = GameObject::Find("WardrobePreview")->GetComponent<engine::RawImage>();
  auto& manager = *game::WardrobeManager::Instance;
  EXPECT_EQ(preview->renderTexture, manager._renderTextures[0]);
  TapOn("w-lantern/EquipButton");
  EXPECT_EQ(preview->renderTexture, manager._renderTextures[1]);
  EXPECT_LT(PixelsNear(fezRed * 0.9f), 10) << "the object view, without the avatar";
  EXPECT_NE(GameObject::Find("WardrobeStage/ObjectParent/Brass Lantern (model)"), nullptr);
}

// The hunt's wardrobe object: shown on the map when not owned, collected
// when the player's marker walks into it.
TEST_F(WardrobePage, TheMarkerWalkingIntoAWardrobeObjectCollectsIt) {
  OpenAsOwnerOfTheFezAndTheLantern();
  auto& manager = *game::WardrobeManager::Instance;
  auto scarf = engine::AssetDatabase::Main().Get<game::WardrobeItemSO>("w-scarf");
  ASSERT_TRUE(scarf);
  GameObject* marker = GameObject::FindWithTag("Player");
  ASSERT_NE(marker, nullptr);

  GameObject& copy = engine::Instantiate(scenes::WardrobeMapObjectTemplate(),
                                         &GameObject::Find("Map")->transform());
  copy.transform().SetPosition(marker->transform().position() + engine::Vector3(60, 0, 0));
  auto& script = *copy.GetComponent<game::ObjectCollectibleScript>();
  script._wardrobeItem = scarf;
  manager.StartCoroutine(script.InitializeObject());
  ASSERT_TRUE(WaitFor([&] { return script.meshParent->childCount() == 1; }, "the scarf's model"));
  EXPECT_FALSE(manager.unlockedItems.at("265847"));

  engine::Ref<GameObject> object(&copy);
  copy.transform().SetPosition(marker->transform().position());
  Step(2);
  EXPECT_FALSE(object) << "collected";
  EXPECT_TRUE(manager.unlockedItems.at("265847"));
  EXPECT_NE(GameObject::Find("w-scarf"), nullptr) << "the wardrobe lists it";
}

}  // namespace

// The wardrobe's models as the scenes get them from the shipped pack: each
// item's model is a visible shape on the default layer (the map and the
// object view draw it); each worn model is the same shape with every part
// on the preview layer, which only the wardrobe's cameras draw.
#include "game/data/content/wardrobe_templates.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_database.h"
#include "engine/core/template_registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/content/game_content.h"
#include "game/data/content/wardrobe_item_so.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;

class WardrobeTemplatesTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    game::GameContent::Load(db_, testing_support::SourceDir() / "content");
  }

  // Every object of the tree, root first.
  static void Walk(const GameObject& root, const std::function<void(const GameObject&)>& visit) {
    visit(root);
    for (const engine::Transform* child : root.transform().children())
      Walk(child->gameObject(), visit);
  }
  static int Meshes(const GameObject& root) {
    int meshes = 0;
    Walk(root, [&](const GameObject& o) {
      const auto* renderer = o.GetComponent<engine::MeshRenderer>();
      meshes += renderer && renderer->mesh && !renderer->sharedMaterials().empty();
    });
    return meshes;
  }

  engine::AssetDatabase db_;
};

TEST_F(WardrobeTemplatesTest, ModelsAreVisibleShapesAndWornModelsStandOnThePreviewLayer) {
  game::WardrobeTemplates::Register(db_);
  const auto items = db_.All<game::WardrobeItemSO>();
  ASSERT_FALSE(items.empty());
  for (const auto& item : items) {
    SCOPED_TRACE(item->id);
    const GameObject* model = item->ItemObject.Get();
    ASSERT_TRUE(model);
    EXPECT_GE(Meshes(*model), 1);
    Walk(*model, [](const GameObject& o) { EXPECT_EQ(o.layer(), 0) << o.name(); });
    if (!item->isWearable) continue;
    const GameObject* worn = engine::TemplateRegistry::Get(item->ItemObjectReference.key());
    ASSERT_TRUE(worn);
    EXPECT_EQ(Meshes(*worn), Meshes(*model));
    Walk(*worn, [](const GameObject& o) {
      EXPECT_EQ(o.layer(), game::WardrobeTemplates::kPreviewLayer) << o.name();
    });
  }
}

}  // namespace

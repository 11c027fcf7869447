/*
 * Checks the asynchronous side of AssetReference: loading sprites from the content folder, loading
 * templates from TemplateRegistry, and copying templates into the scene. The first request for an
 * asset returns a Task that stays pending until the test runs frames with Step or RunUntil, so
 * checks placed before those calls see the pending state. The fixture sets the content root before
 * each test, and a test then writes files or registers the row template as it needs. Results are
 * often compared by address, to tell a shared asset from a fresh copy.
 */
#include "engine/assets/asset_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/template_registry.h"
#include "engine/core/transform.h"
#include "tests/engine/assets/content_files.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::AssetReference;
using engine::ContentFolder;
using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Sprite;
using engine::Task;
using engine::TaskStatus;

// Gives the template a field whose value can be checked on a copy, and a type that can be searched
// for to see whether a copy exists.
struct Label : engine::Component {
  std::string text;
};

class AssetReferenceTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A reference holds only a relative key. The folder it is resolved against is set on the
    // ContentFolder class, not on the reference.
    ContentFolder::SetRoot(root());
  }
  std::filesystem::path root() const { return device_dir_.path() / "content"; }

  // Builds a Row with a Label, a local position other than zero and one child, so a copy that lost
  // its fields, placement or children would show. Returns the registered object itself, so a test
  // can compare its address with results.
  GameObject& RegisterRowTemplate() {
    auto& tpl = engine().Instantiation().BuildTemplate([]() -> GameObject& {
      auto& row = GameObject::Create("Row");
      row.AddComponent<Label>().text = "from the template";
      row.transform().SetLocalPosition({1, 2, 3});
      auto& icon = GameObject::Create("Icon");
      icon.transform().SetParent(&row.transform());
      return row;
    });
    engine::TemplateRegistry::Register("ui/Row", tpl);
    return tpl;
  }
};

TEST_F(AssetReferenceTest, SpriteLoadsOnceSharedWhileInFlightAndCompletesInTheFrameQueue) {
  assets_test::WritePng(root() / "sprites/gold.png", 3, 2, 10);
  AssetReference reference("sprites/gold.png");
  auto first = reference.LoadAssetAsync<Sprite>();
  // A second reference object with the same key, asked through the other method, so sharing has to
  // go by key and not by object.
  auto second = AssetReference("sprites/gold.png").LoadSpriteAsync();
  std::vector<std::string> order;
  first.ContinueWith([&](const Task<std::shared_ptr<Sprite>>&) { order.push_back("first done"); });
  EXPECT_EQ(first.Status(), TaskStatus::Pending);
  EXPECT_EQ(second.Status(), TaskStatus::Pending);

  Step();
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(order, (std::vector<std::string>{"first done"}));
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(first.Result()->texture()->width(), 3);
  EXPECT_EQ(first.Result()->name, "gold");

  // Later requests in the run get the same sprite, even if the file changed.
  assets_test::WritePng(root() / "sprites/gold.png", 5, 5, 10);
  // The file is now 5 pixels wide, but the 3-pixel sprite is returned. The task is already
  // complete without a Step, because nothing has to be read.
  auto later = reference.LoadSpriteAsync();
  EXPECT_TRUE(later.IsCompletedSuccessfully());
  EXPECT_EQ(later.Result(), first.Result());
}

TEST_F(AssetReferenceTest, FailedLoadsFaultOnceLoggedAndAreRetriedLater) {
  // The sprite flag chooses the branch below: a content file when true, a registered template when
  // false.
  struct Case {
    std::string key;
    bool sprite;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"sprites/missing.png", true, "not-found"},
      {"../device.png", true, "invalid-argument"},
      {"", true, "invalid-argument"},
      {"sprites/readme.png", true, "invalid-data"},
      {"ui/Missing", false, "not-found"},
      {"", false, "invalid-argument"},
  };
  assets_test::WriteFile(root() / "sprites/readme.png", "text, not a picture");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Empties the log for each key, so the count of one line below belongs to this case alone.
    log_.Clear();
    AssetReference reference(c.key);
    engine::Error error;
    TaskStatus status;
    if (c.sprite) {
      auto a = reference.LoadSpriteAsync();
      // Asked while the first load is in flight: both tasks get the same error, and the failure is
      // logged once rather than once per caller.
      auto b = reference.LoadSpriteAsync();
      Step();
      status = b.Status();
      error = a.Exception();
      EXPECT_EQ(b.Exception(), error);
    } else {
      auto a = reference.LoadTemplateAsync();
      auto b = reference.InstantiateAsync();
      // This branch runs two frames because it waits for a copy as well as for the template load;
      // the load on its own finishes in one Step further down.
      Step(2);
      status = b.Status();
      error = a.Exception();
      EXPECT_EQ(b.Exception(), error);
    }
    EXPECT_EQ(status, TaskStatus::Faulted);
    EXPECT_EQ(error.Kind(), c.kind);
    const auto lines = log_.Texts(LogLevel::Error);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Failed to load asset \"" + c.key + "\": " + c.kind + ": " + error.Message());
  }

  // A failure is not remembered: once the file or template exists, it loads.
  assets_test::WritePng(root() / "sprites/missing.png", 1, 1, 0);
  auto sprite = AssetReference("sprites/missing.png").LoadSpriteAsync();
  RegisterRowTemplate();
  // Get is dereferenced at once, which relies on RegisterRowTemplate having just filled "ui/Row".
  // The same template then answers to both keys.
  engine::TemplateRegistry::Register("ui/Missing", *engine::TemplateRegistry::Get("ui/Row"));
  auto tpl = AssetReference("ui/Missing").LoadTemplateAsync();
  Step();
  EXPECT_TRUE(sprite.IsCompletedSuccessfully());
  EXPECT_TRUE(tpl.IsCompletedSuccessfully());
}

TEST_F(AssetReferenceTest, InstantiateAsyncCopiesTheTemplateUnderTheParent) {
  GameObject& tpl = RegisterRowTemplate();
  auto& list = GameObject::Create("List");
  // The offset separates local from world position: a copy at local (1, 2, 3) must end up at world
  // (11, 2, 3).
  list.transform().SetPosition({10, 0, 0});
  // Takes child index 0, so the copies must be appended at 1 and 2, in the order they were
  // requested.
  GameObject::Create("Existing").transform().SetParent(&list.transform());
  AssetReference reference("ui/Row");

  auto loaded = reference.LoadAssetAsync<GameObject>();
  auto one = reference.InstantiateAsync(&list.transform());
  auto two = reference.InstantiateAsync(&list.transform());
  // The calls themselves add nothing to the scene; the only child so far is the existing one.
  EXPECT_EQ(list.transform().childCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return two.IsCompleted(); }, 5, "the second copy"));
  // Loading a GameObject yields the registered template itself, whereas InstantiateAsync yields a
  // new object each time.
  EXPECT_EQ(loaded.Result().get(), &tpl);
  ASSERT_TRUE(one.IsCompletedSuccessfully());
  ASSERT_TRUE(two.IsCompletedSuccessfully());

  GameObject* copy = one.Result().get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &tpl);
  EXPECT_NE(copy, two.Result().get());
  ASSERT_EQ(list.transform().childCount(), 3);
  EXPECT_EQ(list.transform().GetChild(1), &copy->transform());
  EXPECT_EQ(list.transform().GetChild(2), &two.Result()->transform());
  // In the parent's local space; the copy brings its children and fields.
  EXPECT_EQ(copy->transform().localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().position(), engine::Vector3(11, 2, 3));
  EXPECT_EQ(copy->transform().childCount(), 1);
  ASSERT_NE(copy->GetComponent<Label>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Label>()->text, "from the template");
  EXPECT_TRUE(copy->activeInHierarchy());

  // Loaded already: the next copy still comes from the frame queue.
  auto three = reference.InstantiateAsync(nullptr);
  EXPECT_FALSE(three.IsCompleted());
  Step();
  ASSERT_TRUE(three.IsCompletedSuccessfully());
  EXPECT_EQ(three.Result()->transform().parent(), nullptr);
}

TEST_F(AssetReferenceTest, InstantiateAsyncFailsWhenTheParentIsDestroyedFirst) {
  RegisterRowTemplate();
  auto& list = GameObject::Create("List");
  auto pending = AssetReference("ui/Row").InstantiateAsync(&list.transform());
  // Destroyed before any frame runs, so the parent is gone when the copy is due. The task must
  // fault instead of making a copy without a parent.
  engine::Destroy(list);
  ASSERT_TRUE(RunUntil([&] { return pending.IsCompleted(); }, 5, "the copy"));
  EXPECT_TRUE(pending.IsFaulted());
  EXPECT_EQ(pending.Exception().Kind(), "not-found");
  // The template has a Label of its own, which this search does not return, so zero means that no
  // copy was left in the scene.
  EXPECT_EQ(engine::Engine::Current().Objects().FindAllOfType<Label>().size(), 0u);
}

}  // namespace

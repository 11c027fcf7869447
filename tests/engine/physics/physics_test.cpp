/*
 * Checks the three services of the physics layer: ray casts against live colliders, the exact
 * overlap of two shapes, and trigger events as colliders meet and part. The ray and trigger tests
 * build real objects in a running game fixture and call Step to advance frames, whereas the
 * overlap test needs no game and works on plain shapes. Trigger callbacks write lines to one
 * shared list, which the tests empty and compare after each stage. Timing matters throughout: a
 * move takes effect on triggers at a later physics step, while a destroyed object drops out of ray
 * casts at once.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::SphereCollider;
using engine::Vector3;
using engine::WorldShape;

// Leaves the collider at its default size, which the expected distances take to be 1, so a box at
// z = 0 has its near face at z = -0.5. The object belongs to the engine, and callers get a
// reference.
GameObject& Box(const std::string& name, Vector3 at, bool trigger = false) {
  auto& o = GameObject::Create(name);
  o.transform().SetPosition(at);
  o.AddComponent<BoxCollider>().isTrigger = trigger;
  return o;
}

GameObject& Ball(const std::string& name, Vector3 at, float radius, bool trigger = false) {
  auto& o = GameObject::Create(name);
  o.transform().SetPosition(at);
  auto& c = o.AddComponent<SphereCollider>();
  c.radius = radius;
  c.isTrigger = trigger;
  return o;
}

// ------------------------------------------------------------ ray casts

struct RayCase {
  const char* name;
  // Builds the scene from inside the test body. The table is made before any fixture exists, so
  // objects cannot be created in it directly.
  std::function<void()> build;
  Ray ray;
  float maxDistance;
  int mask;
  const char* expected;  // object hit, or "" for none
  // Measured from the ray's origin to the surface. It is not looked at when a miss is expected.
  float distance;
};

// The fixture base is an ordinary test class, so the parameter support has to be mixed in as a
// second base.
class Raycasts : public testing_support::GameFixture,
                 public testing::WithParamInterface<RayCase> {};

// Starts at z = -10, so a unit box at the origin is met at 9.5 and one at z = 5 at 14.5. Those two
// numbers tell which box was hit in most rows.
const Ray kAlongZ(Vector3(0, 0, -10), Vector3::forward);

INSTANTIATE_TEST_SUITE_P(
    Table, Raycasts,
    testing::Values(
        RayCase{"NearestOfTwo",
                [] {
                  // The farther box is created first, so an answer that just follows the order of
                  // creation would be wrong.
                  Box("far", Vector3(0, 0, 5));
                  Box("near", Vector3(0, 0, 0));
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "near", 9.5f},
        RayCase{"TriggersAreHit",
                [] {
                  Box("box", Vector3(0, 0, 0));
                  // The trigger's near surface is at z = -3.5, so it is met at 6.5, before the
                  // solid box at 9.5.
                  Ball("trigger", Vector3(0, 0, -3), 0.5f, true);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "trigger", 6.5f},
        RayCase{"InactiveObjectsAreSkipped",
                [] {
                  Box("far", Vector3(0, 0, 5));
                  Box("near", Vector3(0, 0, 0)).SetActive(false);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "far", 14.5f},
        RayCase{"InactiveParentHidesTheChild",
                [] {
                  Box("far", Vector3(0, 0, 5));
                  auto& parent = GameObject::Create("parent");
                  // The child's own active flag is never touched; it must be skipped because its
                  // parent is switched off.
                  Box("child", Vector3(0, 0, 0)).transform().SetParent(&parent.transform());
                  parent.SetActive(false);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "far", 14.5f},
        RayCase{"DisabledCollidersAreSkipped",
                [] {
                  Box("far", Vector3(0, 0, 5));
                  // Here the object stays active and just the component is off, which must hide it
                  // from rays as well.
                  Box("near", Vector3(0, 0, 0)).GetComponent<BoxCollider>()->SetEnabled(false);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "far", 14.5f},
        RayCase{"LayerMaskLeavesOutOtherLayers",
                [] {
                  Box("far", Vector3(0, 0, 5));
                  // The mask for this row clears bit 8 and leaves the others set, so this box
                  // drops out and the ray goes on to the far one.
                  Box("near", Vector3(0, 0, 0)).SetLayer(8);
                },
                kAlongZ, Physics::kInfinity, ~(1 << 8), "far", 14.5f},
        RayCase{"DefaultMaskIgnoresLayerTwo",
                [] {
                  Box("far", Vector3(0, 0, 5));
                  // Layer 2 is left out of the default mask, while the row for the mask with all
                  // layers hits the same box at 9.5.
                  Box("near", Vector3(0, 0, 0)).SetLayer(2);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "far", 14.5f},
        RayCase{"AllLayersIncludesLayerTwo", [] { Box("near", Vector3(0, 0, 0)).SetLayer(2); },
                kAlongZ, Physics::kInfinity, Physics::kAllLayers, "near", 9.5f},
        RayCase{"MaxDistanceStopsShort", [] { Box("near", Vector3(0, 0, 0)); }, kAlongZ, 9.4f,
                Physics::kDefaultRaycastLayers, "", 0},
        RayCase{"BehindTheOriginIsMissed", [] { Box("behind", Vector3(0, 0, -20)); }, kAlongZ,
                Physics::kInfinity, Physics::kDefaultRaycastLayers, "", 0},
        RayCase{"StartingInsideSkipsThatCollider",
                [] {
                  // This box spans z from -10.5 to -9.5 and so contains the ray's origin. It must
                  // be passed over, not reported at distance 0.
                  Box("around", Vector3(0, 0, -10));
                  Box("next", Vector3(0, 0, 0));
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "next", 9.5f},
        RayCase{
            "RotatedBoxIsHitOnItsCorner",
            [] {
              // Turned by 45 degrees the box shows an edge to the ray, half a diagonal or 0.7071
              // from the centre instead of 0.5. A test against its unrotated size would give 9.5.
              Box("diamond", Vector3(0, 0, 0)).transform().SetRotation(Quaternion::Euler(0, 45, 0));
            },
            kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "diamond",
            10 - 0.70710678f},
        RayCase{"ScaledSphereAndOffsetCentre",
                [] {
                  auto& o = Ball("ball", Vector3(0, 0, 0), 0.5f);
                  // Radius 0.5 * 4 (the largest factor) around the centre, scaled to z = 2.
                  o.transform().SetLocalScale(Vector3(2, 4, 2));
                  // The centre ends up at z = 2 and the radius is 2, so the near surface lies at z
                  // = 0, exactly 10 from the start of the ray.
                  o.GetComponent<SphereCollider>()->center = Vector3(0, 0, 1);
                },
                kAlongZ, Physics::kInfinity, Physics::kDefaultRaycastLayers, "ball", 10},
        RayCase{"SlantedRayMissesBesideTheBox", [] { Box("box", Vector3(0, 0, 0)); },
                Ray(Vector3(0.6f, 0, -10), Vector3::forward), Physics::kInfinity,
                Physics::kDefaultRaycastLayers, "", 0}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// Runs one table row: build the scene, let a frame pass, cast, then compare name, distance and
// point.
TEST_P(Raycasts, FindTheNearestHitThatCounts) {
  const RayCase& c = GetParam();
  c.build();
  Step();
  auto hit = Physics::Raycast(c.ray, c.maxDistance, c.mask);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(hit) << "hit " << hit->transform->gameObject().name();
    // Leaves before the code below reads from a hit that is not there.
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform->gameObject().name(), c.expected);
  EXPECT_EQ(hit->transform, &hit->collider->transform());
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // The hit point must lie on the ray at the expected distance, which ties the two reported values
  // together.
  const Vector3 expectedPoint = c.ray.GetPoint(c.distance);
  EXPECT_NEAR((hit->point - expectedPoint).magnitude(), 0, 1e-3f);
}

class PhysicsWorld : public testing_support::GameFixture {};

TEST_F(PhysicsWorld, HitReportsTheFaceNormalAndTheOutParameterForm) {
  Box("box", Vector3(0, 0, 0));
  Ball("ball", Vector3(0, 5, 0), 1);
  engine::RaycastHit hit;
  // No Step comes before this cast, so new colliders have to be visible to rays straight away. The
  // ray flies to the right and meets the left face, whose normal points back at it.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(-10, 0, 0), Vector3::right), hit));
  EXPECT_NEAR((hit.normal - Vector3::left).magnitude(), 0, 1e-5f);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 10, 0), Vector3::down), hit));
  EXPECT_EQ(hit.transform->gameObject().name(), "ball");
  EXPECT_NEAR((hit.normal - Vector3::up).magnitude(), 0, 1e-5f);
  // The ball's top at y = 6 is 4 away and the box's top at y = 0.5 is 9.5 away. The box at index 1
  // shows that nearer hits come first.
  const auto all = Physics::RaycastAll(Ray(Vector3(0, 10, 0), Vector3::down));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].transform->gameObject().name(), "box");
}

TEST_F(PhysicsWorld, AnObjectBeingDestroyedIsNoLongerHit) {
  auto& near = Box("near", Vector3(0, 0, 0));
  Box("far", Vector3(0, 0, 5));
  engine::Destroy(near);
  // Cast before any Step: the object is marked for destruction and must be ignored already. The
  // second cast repeats the check after a frame has gone by.
  EXPECT_EQ(Physics::Raycast(kAlongZ)->transform->gameObject().name(), "far");
  Step();
  EXPECT_EQ(Physics::Raycast(kAlongZ)->transform->gameObject().name(), "far");
}

// ------------------------------------------------------------ overlaps

WorldShape SphereAt(Vector3 c, float r) {
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

// The axes are the rotated unit directions, and the extents are measured along them from the
// centre, hence half the size. The kind is not set, so this relies on a box being the default;
// SphereAt has to set it.
WorldShape BoxAt(Vector3 c, Vector3 size, Quaternion rotation = Quaternion::identity) {
  WorldShape s;
  s.center = c;
  s.axes[0] = rotation * Vector3::right;
  s.axes[1] = rotation * Vector3::up;
  s.axes[2] = rotation * Vector3::forward;
  s.halfExtents = size * 0.5f;
  return s;
}

TEST(Overlap, ShapesTouchOnlyWhenTheyReallyMeet) {
  // Along the diagonal a turned unit box has its face 0.5 from its centre, while along x its
  // corner reaches 0.7071. At (1.1, 1.1) its centre is 1.556 out, so its face is at 1.056, clear
  // of the other box's corner at 0.707. At (0.8, 0.8) the face is at 0.631 and they meet. The
  // sphere at (0.9, 0.9) is 0.773 from the face, more than its radius of 0.3, but at (0.9, 0) it
  // is 0.193 from the corner.
  const Quaternion turned = Quaternion::Euler(0, 0, 45);
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  } cases[] = {
      {"spheres touching", SphereAt({0, 0, 0}, 1), SphereAt({2, 0, 0}, 1), true},
      {"spheres apart", SphereAt({0, 0, 0}, 1), SphereAt({2.01f, 0, 0}, 1), false},
      {"boxes sharing a face", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({1, 0, 0}, {1, 1, 1}), true},
      {"boxes apart", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({0, 1.1f, 0}, {1, 1, 1}), false},
      // The turned box's bounding box reaches the other, its faces do not.
      {"turned box beside a corner", BoxAt({0, 0, 0}, {1, 1, 1}),
       BoxAt({1.1f, 1.1f, 0}, {1, 1, 1}, turned), false},
      {"turned box on a corner", BoxAt({0, 0, 0}, {1, 1, 1}),
       BoxAt({0.8f, 0.8f, 0}, {1, 1, 1}, turned), true},
      {"sphere by a turned box's face", BoxAt({0, 0, 0}, {1, 1, 1}, turned),
       SphereAt({0.9f, 0.9f, 0}, 0.3f), false},
      {"sphere on a turned box's corner", BoxAt({0, 0, 0}, {1, 1, 1}, turned),
       SphereAt({0.9f, 0, 0}, 0.3f), true},
      {"sphere inside a box", BoxAt({0, 0, 0}, {10, 10, 10}), SphereAt({1, 1, 1}, 0.1f), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Physics::Overlap(c.a, c.b), c.overlap) << c.what;
    // The answer must not depend on the order of the arguments, which matters most for a box
    // against a sphere.
    EXPECT_EQ(Physics::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

// ------------------------------------------------------------ triggers

std::vector<std::string>& Events() {
  // One list for the whole test program, so it outlives each test and must be emptied before the
  // next one starts.
  static std::vector<std::string> events;
  return events;
}

// Turns the trigger callbacks of its object into lines of text, with the listener's name first and
// the other object's name last.
class TriggerWitness : public engine::Component {
 public:
  bool destroyOtherOnEnter = false;
  void OnTriggerEnter(engine::Collider& other) override {
    // The line is written before the other object may be destroyed, so its name is still there to
    // read.
    Events().push_back(name() + " enter " + other.name());
    if (destroyOtherOnEnter) engine::Destroy(other.gameObject());
  }
  void OnTriggerExit(engine::Collider& other) override {
    Events().push_back(name() + " exit " + other.name());
  }
};

// Sets the stage for the trigger tests: a trigger box of size 1 at the origin and a solid ball of
// radius 0.5, far off at x = 10, both with a witness. They touch once their centres are no more
// than 1 apart along x.
class Triggers : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // The base has to set up the game first, since the objects below are created in it.
    GameFixture::SetUp();
    Events().clear();
    pin = &Box("pin", Vector3(0, 0, 0), true);
    pin->AddComponent<TriggerWitness>();
    player = &Ball("player", Vector3(10, 0, 0), 0.5f);
    player->AddComponent<TriggerWitness>();
    // Runs one frame while the two are apart, so that each test starts from objects already known
    // to physics and not in contact.
    Step();
  }
  // Hands over the lines gathered so far and empties the list, so each check sees just what
  // happened since the last one. Calling it without using the result throws old events away.
  std::vector<std::string> Take() {
    auto out = Events();
    Events().clear();
    return out;
  }
  using Lines = std::vector<std::string>;
  // Plain pointers that own nothing. After a test destroys one of these objects, its pointer must
  // not be used again.
  GameObject* pin = nullptr;
  GameObject* player = nullptr;
};

TEST_F(Triggers, EnterOnceWhenTheyMeetAndExitWhenTheyPart) {
  EXPECT_EQ(Take(), Lines{});
  // At 0.9 the ball is within the reach of 0.5 + 0.5 = 1.
  player->transform().SetPosition(Vector3(0.9f, 0, 0));  // a teleport, no path in between
  EXPECT_EQ(Take(), Lines{}) << "nothing before the next physics step";
  Step();
  // Both sides are told, and the lines must come in this order, the pin's first.
  EXPECT_EQ(Take(), (Lines{"pin enter player", "player enter pin"}));
  Step(3);
  EXPECT_EQ(Take(), Lines{}) << "staying inside gives no more events";
  player->transform().SetPosition(Vector3(5, 0, 0));
  Step();
  EXPECT_EQ(Take(), (Lines{"pin exit player", "player exit pin"}));
}

class Teleporter : public engine::Component {
 public:
  // The frame in which Update moves the object to the origin. With -1 no move happens, as frames
  // do not count down to it.
  long moveAtFrame = -1;
  void Update() override {
    if (engine::Time::frameCount() == moveAtFrame) transform().SetPosition(Vector3::zero);
    // Notes the first frame whose Update finds an event in the list. The check for a negative
    // value keeps later frames from overwriting it.
    if (!Events().empty() && seenInUpdateAt < 0) seenInUpdateAt = engine::Time::frameCount();
  }
  long seenInUpdateAt = -1;
};

TEST_F(Triggers, AMoveInUpdateIsSeenByTheNextFramesPhysicsStepBeforeItsUpdate) {
  auto& mover = player->AddComponent<Teleporter>();
  // Two frames ahead, so that the move happens in the last Update of the Step(2) below, when that
  // frame's physics is already done.
  mover.moveAtFrame = engine::Time::frameCount() + 2;
  Step(2);
  EXPECT_EQ(Take(), Lines{}) << "moved in this frame's Update, after its physics step";
  Step();
  EXPECT_EQ(Take(), (Lines{"pin enter player", "player enter pin"}));
  // Physics runs ahead of Update, so the contact is reported and seen within the one frame after
  // the move. With the order reversed it would be seen a frame later.
  EXPECT_EQ(mover.seenInUpdateAt, mover.moveAtFrame + 1);
}

TEST_F(Triggers, TwoSolidCollidersOrOneObjectGiveNoEvents) {
  // With the pin solid there is no trigger left, and two solid colliders that overlap send no
  // trigger events.
  pin->GetComponent<BoxCollider>()->isTrigger = false;
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  EXPECT_EQ(Take(), Lines{});
  // A trigger and a solid collider on the same object never pair up.
  pin->AddComponent<SphereCollider>().isTrigger = true;
  // Takes the ball out, so that the pin's own box and sphere are the one pair left that could
  // report.
  player->SetActive(false);
  Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Triggers, ACopyCreatedOverlappingEntersAtTheNextStep) {
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  // Drops the enter lines of the first pair, which are not the subject here.
  Take();
  auto& copy = engine::Instantiate(*player);
  copy.SetName("copy");
  EXPECT_EQ(Take(), Lines{});
  Step();
  // The copy also overlaps the original ball, but both are solid, so just its contact with the
  // trigger is reported. It brings its own witness along, which writes the second line.
  EXPECT_EQ(Take(), (Lines{"pin enter copy", "copy enter pin"}));
}

TEST_F(Triggers, DestroyingAnObjectGivesNoExit) {
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  Take();
  engine::Destroy(*player);
  // Several frames, so that an exit sent late, after the object is really gone, would be caught as
  // well.
  Step(3);
  EXPECT_EQ(Take(), Lines{});
  // A new contact after that works as before.
  auto& walker = Ball("walker", Vector3(0, 0, 0), 0.5f);
  walker.AddComponent<TriggerWitness>();
  Step();
  EXPECT_EQ(Take(), (Lines{"pin enter walker", "walker enter pin"}));
  // Destroying only the collider is silent too.
  engine::Destroy(*walker.GetComponent<SphereCollider>());
  // Moves away what is left of the walker. If the old pair had been kept, this is where an exit
  // would appear.
  walker.transform().SetPosition(Vector3(10, 0, 0));
  Step(2);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Triggers, AnObjectDestroyedDuringTheStepHearsNothingMore) {
  pin->GetComponent<TriggerWitness>()->destroyOtherOnEnter = true;
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  // The pin is told first and destroys the player inside its callback, so the player's own enter
  // must be held back although the contact was found in the same step.
  EXPECT_EQ(Take(), Lines{"pin enter player"});
  Step(2);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Triggers, DisabledColliderEndsThePairSilentlyAndEntersAgainWhenEnabled) {
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  Take();
  auto* trigger = pin->GetComponent<BoxCollider>();
  // Switching the collider off forgets the pair without an exit. That is why switching it on again
  // gives a fresh enter, though neither object has moved.
  trigger->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), Lines{});
  trigger->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Lines{"pin enter player", "player enter pin"}));
}

TEST_F(Triggers, ADisabledListenerIsNotToldButItsObjectStillCounts) {
  // Just the listener is switched off. The collider beside it still works, so the player hears
  // about the pin and the pin's line is missing.
  pin->GetComponent<TriggerWitness>()->SetEnabled(false);
  player->transform().SetPosition(Vector3(0, 0, 0));
  Step();
  EXPECT_EQ(Take(), Lines{"player enter pin"});
}

TEST_F(Triggers, ARotatedTriggerUsesItsRealShape) {
  pin->transform().SetRotation(Quaternion::Euler(0, 0, 45));
  player->transform().SetPosition(Vector3(0.9f, 0.9f, 0));
  // At (0.9, 0.9) this ball reaches in to x = 0.6, inside the turned box's bounding square of
  // 0.7071, yet it stays 0.773 from the face. A test by bounding boxes would report an enter here.
  player->GetComponent<SphereCollider>()->radius = 0.3f;
  Step();
  EXPECT_EQ(Take(), Lines{});
  player->transform().SetPosition(Vector3(0.9f, 0, 0));
  Step();
  // The ball now reaches x = 0.6 on the axis, where the turned corner at 0.7071 meets it. An
  // unrotated box would end at 0.5 and miss, so the rotation has to count both ways.
  EXPECT_EQ(Take(), (Lines{"pin enter player", "player enter pin"}));
}

}  // namespace

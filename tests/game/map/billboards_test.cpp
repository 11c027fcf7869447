/*
 * Contrasts two ways of turning an object to the viewer: WorldSpaceBillboard copies the rotation
 * of a camera assigned to it, while LookAtCamera finds the tagged main camera itself and aims
 * along the line from it to the object. Each test places cameras and objects, steps frames so that
 * the components run, and then compares rotations or forward axes.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/map/look_at_camera.h"
#include "game/map/world_space_billboard.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class Billboards : public testing_support::GameFixture {
 protected:
  engine::Transform& NewCamera(Vector3 at, Vector3 lookAt, bool main = true) {
    GameObject& object = GameObject::Create("Camera");
    if (main) object.SetTag("MainCamera");
    object.AddComponent<engine::Camera>();
    object.transform().SetPosition(at);
    object.transform().LookAt(lookAt);
    return object.transform();
  }
  template <class T>
  T& NewObject(const char* name, Vector3 at) {
    // The object is moved before the component is added, so the component never runs with the
    // object still at the origin.
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(at);
    return object.AddComponent<T>();
  }
  static void ExpectSameDirection(Vector3 a, Vector3 b) {
    // Only the angle counts, in degrees, so callers may pass a plain difference of two positions
    // without normalising it.
    EXPECT_NEAR(Vector3::Angle(a, b), 0, 0.05f) << a.x << " " << a.y << " " << a.z;
  }
};

// Billboards copy the camera's view: at different places, in one frame, they
// have one rotation, parallel to the screen, and follow the camera's turns.
TEST_F(Billboards, WorldSpaceBillboardsShareTheCamerasRotationInOneFrame) {
  engine::Transform& camera = NewCamera({0, 10, -20}, {0, 0, 0});
  auto& a = NewObject<game::WorldSpaceBillboard>("A", {-8, 0, 5});
  auto& b = NewObject<game::WorldSpaceBillboard>("B", {12, 3, 40});
  a.targetCamera = camera;
  b.targetCamera = camera;
  Step();
  EXPECT_EQ(a.transform().rotation(), b.transform().rotation());
  ExpectSameDirection(a.transform().forward(), camera.forward());

  // The camera moves after the first frame, so a rotation taken once at start-up would fail the
  // checks below.
  camera.SetPosition({30, 5, 0});
  camera.LookAt({0, 0, 0});
  Step();
  EXPECT_EQ(a.transform().rotation(), b.transform().rotation());
  ExpectSameDirection(b.transform().forward(), camera.forward());
}

TEST_F(Billboards, ABillboardWithoutACameraKeepsItsRotation) {
  // A main camera is present but targetCamera is left unset: the billboard does not fall back to
  // the tagged one.
  NewCamera({0, 10, -20}, {0, 0, 0});
  auto& a = NewObject<game::WorldSpaceBillboard>("A", {1, 0, 1});
  a.transform().SetRotation(Quaternion::Euler(0, 40, 0));
  Step(2);
  EXPECT_EQ(a.transform().rotation(), Quaternion::Euler(0, 40, 0));
}

// LookAtCamera aims the object's forward axis from the main camera through
// the object, so two objects at different places turn differently.
TEST_F(Billboards, LookAtCameraPointsFromTheMainCameraThroughTheObject) {
  // This camera is created first and stands at the origin. If it were chosen, A would face along
  // (-10, 0, 0) instead of the expected (-10, -20, 20).
  NewCamera({0, 0, 0}, {0, 0, 1}, false);  // not the main camera
  engine::Transform& camera = NewCamera({0, 20, -20}, {0, 0, 0});
  auto& a = NewObject<game::LookAtCamera>("A", {-10, 0, 0});
  auto& b = NewObject<game::LookAtCamera>("B", {10, 5, 10});
  Step();
  EXPECT_EQ(a.mainCamera.get(), camera.GetComponent<engine::Camera>());
  // Position minus camera position gives (-10, -20, 20) for A and (10, -15, 30) for B, so one
  // shared rotation could not satisfy both checks.
  ExpectSameDirection(a.transform().forward(), Vector3(-10, 0, 0) - camera.position());
  ExpectSameDirection(b.transform().forward(), Vector3(10, 5, 10) - camera.position());
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(Billboards, WithoutAMainCameraLookAtCameraNeverTurns) {
  NewCamera({0, 0, -5}, {0, 0, 0}, false);
  auto& a = NewObject<game::LookAtCamera>("A", {0, 0, 0});
  a.transform().SetRotation(Quaternion::Euler(0, 40, 0));
  Step(3);
  // The main camera appears only after three frames without one. The object still keeps its turn,
  // so the search is not repeated, and the log holds one error rather than one for each frame.
  NewCamera({0, 20, -20}, {0, 0, 0});
  Step(3);
  EXPECT_EQ(a.transform().rotation(), Quaternion::Euler(0, 40, 0));
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"LookAtCamera: No camera tagged as MainCamera found."});
}

}  // namespace

/*
 * Builds tiny scenes of cameras, meshes, lines and sprites, draws them through the static Renderer
 * and judges the result by single pixels, with a golden image as a second check in some tests. A
 * camera with its own target texture is drawn directly by RenderCamera. A camera without one draws
 * to the screen, which is read through RenderScreenNow, a capture, or a pixel read after stepping
 * frames. Renderer passes and the screen are shared by the whole process, so tests set the
 * resolution they rely on and the fixture clears the passes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/raster.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/golden.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Renderer;
using engine::RenderTexture;
using engine::Vector3;

class WorldRender : public testing_support::GameFixture {
 protected:
  // CanvasPassesDrawWhereTheyBelong installs lambdas that capture its locals by reference. A pass
  // left set would call into variables that died with that test.
  void TearDown() override {
    // The passes are wiring that outlives a test: put them back.
    Renderer::SetScreenOverlayPass(nullptr);
    Renderer::SetWorldCanvasPass(nullptr);
    Renderer::SetCanvasPass(nullptr);
    GameFixture::TearDown();
  }

  // Position comes before LookAt, because the direction is worked out from where the camera
  // stands. A size above zero gives the camera a square target of its own; zero leaves the target
  // unset, so the camera draws to the screen.
  Camera& MakeCamera(Vector3 at, Vector3 lookAt, int size = 128) {
    auto& o = GameObject::Create("camera");
    o.transform().SetPosition(at);
    o.transform().LookAt(lookAt);
    auto& camera = o.AddComponent<Camera>();
    camera.backgroundColor = Color(0.1f, 0.1f, 0.15f);
    if (size > 0) camera.targetTexture = RenderTexture::Create(size, size);
    return camera;
  }

  // Each mesh gets a fresh material, so changing one mesh's colour cannot affect another's. The
  // layer matters just to tests that set a camera's culling mask.
  MeshRenderer& MakeMesh(PrimitiveType type, Vector3 at, Color color, int layer = 0) {
    auto& o = GameObject::Create("mesh");
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Primitive(type);
    r.SetSharedMaterials({Material::Create(color)});
    return r;
  }

  // Even cells (x + y) are blue and odd ones yellow, so the corner repainted red is the sole red
  // texel and tells which way up a sprite is drawn. Point filtering keeps texels unblended, so a
  // sample inside one reads its own colour.
  static std::shared_ptr<engine::Texture2D> Checker() {
    auto t = engine::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        t->SetPixel(x, y, (x + y) % 2 ? Color(1, 0.85f, 0.2f) : Color(0.2f, 0.4f, 1));
    t->SetPixel(0, 0, Color(1, 0, 0));  // marks the bottom-left corner
    t->filterMode = engine::FilterMode::Point;
    t->Apply();
    return t;
  }

  // Compares channels with each other rather than with an exact colour, since shading scales them
  // together: (0.9, 0.15, 0.1) at half brightness is (0.45, 0.075, 0.05) and still counts as red.
  // The 0.3 floor rejects pixels too dark to judge.
  static bool Reddish(const Color& c) { return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b; }
  static bool Greenish(const Color& c) { return c.g > 0.3f && c.g > 2 * c.r && c.g > 2 * c.b; }
};

// The nearer cube is created first and the sphere after it, so drawing in creation order without a
// depth test would paint the sphere over the cube.
TEST_F(WorldRender, CubeInFrontOfSphereWithDepth) {
  auto& camera = MakeCamera(Vector3(0, 1.5f, -5), Vector3(0, 0, 0));
  auto& cube = MakeMesh(PrimitiveType::Cube, Vector3(-0.4f, 0, -0.5f), Color(0.9f, 0.15f, 0.1f));
  cube.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  auto& sphere = MakeMesh(PrimitiveType::Sphere, Vector3(0.5f, 0, 0.8f), Color(0.1f, 0.8f, 0.2f));
  sphere.transform().SetLocalScale(Vector3(2, 2, 2));
  Renderer::RenderCamera(camera);
  const RenderTexture& image = *camera.targetTexture;
  // Where they overlap on screen, the nearer cube wins, whatever the order.
  const Vector3 cubeCentre = camera.WorldToScreenPoint(cube.transform().position());
  EXPECT_TRUE(
      Reddish(image.GetPixel(static_cast<int>(cubeCentre.x), static_cast<int>(cubeCentre.y))));
  // This point lies 0.8 to the right of the sphere's centre at x = 0.5, on the side away from the
  // cube, so green here shows that the sphere was drawn too.
  const Vector3 sphereRight = camera.WorldToScreenPoint(Vector3(1.3f, 0, 0.8f));
  EXPECT_TRUE(
      Greenish(image.GetPixel(static_cast<int>(sphereRight.x), static_cast<int>(sphereRight.y))));
  EXPECT_TRUE(render_testing::MatchesGolden("world/cube_sphere", image));
}

TEST_F(WorldRender, CylinderAndQuadSeenFromBothSides) {
  auto& camera = MakeCamera(Vector3(0, 2, -4), Vector3(0, 0, 0));
  MakeMesh(PrimitiveType::Cylinder, Vector3(-0.8f, 0, 0), Color(0.9f, 0.9f, 0.9f))
      .transform()
      .SetLocalScale(Vector3(1, 0.5f, 1));
  // A quad faces -z; turned away, it still shows (it has no inside).
  auto& quad = MakeMesh(PrimitiveType::Quad, Vector3(0.9f, 0, 0), Color(0.2f, 0.5f, 1));
  // Unrotated, the quad would face the camera at z = -4. At 160 degrees its front points mostly
  // away, so the camera sees its back, which culling of back faces would remove.
  quad.transform().SetRotation(Quaternion::Euler(0, 160, 0));
  Renderer::RenderCamera(camera);
  const Vector3 q = camera.WorldToScreenPoint(Vector3(0.9f, 0, 0));
  const Color c = camera.targetTexture->GetPixel(static_cast<int>(q.x), static_cast<int>(q.y));
  // The background's blue is 0.15, so a quad that was not drawn cannot pass this.
  EXPECT_GT(c.b, 0.4f);
  EXPECT_TRUE(render_testing::MatchesGolden("world/cylinder_quad", *camera.targetTexture));
}

TEST_F(WorldRender, LineRendererWithColoursAndWidths) {
  auto& camera = MakeCamera(Vector3(0, 10, 0), Vector3(0, 0, 0));
  camera.orthographic = true;
  // This is half the height of the view: 10 units over 128 pixels give the 12.8 pixels per unit
  // used below.
  camera.orthographicSize = 5;
  auto& o = GameObject::Create("route");
  auto& line = o.AddComponent<engine::LineRenderer>();
  const Vector3 points[] = {{-4, 0, -4}, {-1, 0, 3}, {1, 0, -3}, {4, 0, 4}};
  line.SetPositions(points);
  line.startColor = Color(1, 0, 0);
  line.endColor = Color(0, 0, 1);
  line.startWidth = 1.0f;
  line.endWidth = 0.2f;
  Renderer::RenderCamera(camera);
  const RenderTexture& image = *camera.targetTexture;
  // 12.8 pixels per unit: the first point is near the bottom-left corner and red.
  const Vector3 start = camera.WorldToScreenPoint(Vector3(-3.8f, 0, -3.6f));
  EXPECT_TRUE(Reddish(image.GetPixel(static_cast<int>(start.x), static_cast<int>(start.y))));
  // The line is 0.2 units wide here, about 2.6 pixels, so the sample must sit close to its axis:
  // the last segment passes x = 3.9 at z = 3.77. It lies just short of the end, so the limits
  // below allow a trace of red.
  const Vector3 end = camera.WorldToScreenPoint(Vector3(3.9f, 0, 3.8f));
  const Color last = image.GetPixel(static_cast<int>(end.x), static_cast<int>(end.y));
  EXPECT_GT(last.b, 0.8f);
  EXPECT_LT(last.r, 0.3f);
  EXPECT_TRUE(render_testing::MatchesGolden("world/line", image));
}

TEST_F(WorldRender, SpritesFlatAndBillboarded) {
  auto& camera = MakeCamera(Vector3(0, 2, -5), Vector3(0, 0.5f, 0));
  auto sprite = engine::Sprite::FromTexture(Checker());
  auto& flat = GameObject::Create("flat");
  flat.transform().SetPosition(Vector3(-1.2f, 0.5f, 0));
  flat.transform().SetRotation(Quaternion::Euler(0, 40, 0));
  auto& flatRenderer = flat.AddComponent<engine::SpriteRenderer>();
  flatRenderer.sprite = sprite;
  flatRenderer.pixelsPerUnit = 2;  // 2 x 2 units
  auto& board = GameObject::Create("board");
  board.transform().SetPosition(Vector3(1.3f, 0.5f, 0));
  board.transform().SetLocalScale(Vector3(1.5f, 1.5f, 1));
  auto& boardRenderer = board.AddComponent<engine::SpriteRenderer>();
  boardRenderer.sprite = sprite;
  // 4 texels at 4 per unit make 1 unit, which the scale of 1.5 stretches to 1.5. Each texel is
  // then 0.375 wide and the bottom-left one spans -0.75 to -0.375 from the centre, so the offset
  // of -0.6 used below falls inside it.
  boardRenderer.pixelsPerUnit = 4;
  boardRenderer.billboard = true;
  // The alpha lets a fifth of the dark background through, which leaves the red texel clearly red.
  boardRenderer.color = Color(1, 1, 1, 0.8f);
  Renderer::RenderCamera(camera);
  const RenderTexture& image = *camera.targetTexture;
  // The billboard's bottom-left texel (red) faces the camera at the bottom left.
  const Vector3 corner =
      camera.WorldToScreenPoint(Vector3(1.3f, 0.5f, 0) + camera.transform().right() * -0.6f +
                                camera.transform().up() * -0.6f);
  EXPECT_TRUE(Reddish(image.GetPixel(static_cast<int>(corner.x), static_cast<int>(corner.y))));
  EXPECT_TRUE(render_testing::MatchesGolden("world/sprites", image));
}

// Halfway between the two texels, plain averaging gives grey 0.5 at alpha 0.5, which over white
// comes to 0.5 * 0.5 + 0.5 = 0.75: a dark fringe. Weighting colour by alpha keeps the colour white
// at alpha 0.5, and the pixel stays at 1.
TEST_F(WorldRender, FilteredSpriteEdgesNextToClearTexelsLeaveNoDarkFringe) {
  auto& camera = MakeCamera(Vector3(0, 0, -5), Vector3::zero, 32);
  camera.orthographic = true;
  camera.orthographicSize = 1;
  camera.backgroundColor = Color(1, 1, 1);
  auto texture = engine::Texture2D::Create(2, 1);
  texture->SetPixel(0, 0, Color(1, 1, 1, 1));
  texture->SetPixel(1, 0, Color(0, 0, 0, 0));
  texture->Apply();
  auto& o = GameObject::Create("edge");
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  r.sprite = engine::Sprite::FromTexture(texture);
  r.pixelsPerUnit = 1;  // 2 x 1 units: the whole width of the view
  Renderer::RenderCamera(camera);
  // The view is 2 units high over 32 rows, so the sprite, 1 unit high, covers the middle 16 and
  // row 16 runs through it.
  for (int x = 0; x < 32; ++x) EXPECT_GT(camera.targetTexture->GetPixel(x, 16).r, 0.98f) << x;
}

// The ground stretches both ahead of and behind the camera, so its corners cannot all be projected
// as they are. It has to be cut at the near plane first, or the part at the camera's feet would go
// missing or come out misplaced.
TEST_F(WorldRender, AGroundCrossingTheNearPlaneStillCoversTheBottomOfTheView) {
  auto& camera = MakeCamera(Vector3(0, 1, 0), Vector3(0, 0, 10), 64);
  auto& ground = MakeMesh(PrimitiveType::Quad, Vector3::zero, Color(0.2f, 0.7f, 0.2f));
  ground.transform().SetRotation(Quaternion::Euler(90, 0, 0));
  ground.transform().SetLocalScale(Vector3(400, 400, 1));
  Renderer::RenderCamera(camera);
  const RenderTexture& image = *camera.targetTexture;
  // Both edges and the middle are sampled. The camera looks down by about 6 degrees, which puts
  // the horizon above the middle row: rows 0 and 25 must be ground, and row 63 the background.
  for (int x : {0, 32, 63}) {
    EXPECT_TRUE(Greenish(image.GetPixel(x, 0))) << x;
    EXPECT_TRUE(Greenish(image.GetPixel(x, 25))) << x;
    EXPECT_NEAR(image.GetPixel(x, 63).b, 0.15f, 0.01f) << "sky at the top, column " << x;
  }
}

// Both shapes stand in the same place and the masks are complements, so the colour at the centre
// depends on nothing but the layer each camera accepts.
TEST_F(WorldRender, CullingMaskPicksTheLayersACameraDraws) {
  auto& preview = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 16);
  preview.cullingMask = 1 << 7;
  auto& world = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 16);
  world.cullingMask = ~(1 << 7);
  MakeMesh(PrimitiveType::Cube, Vector3::zero, Color(1, 0, 0), 7);
  MakeMesh(PrimitiveType::Sphere, Vector3::zero, Color(0, 1, 0), 0);
  Renderer::RenderCamera(preview);
  Renderer::RenderCamera(world);
  EXPECT_TRUE(Reddish(preview.targetTexture->GetPixel(8, 8)));
  EXPECT_TRUE(Greenish(world.targetTexture->GetPixel(8, 8)));
}

TEST_F(WorldRender, CamerasDrawInDepthOrderAndClearAsAsked) {
  engine::Screen::SetResolution(32, 32);
  auto& back = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 0);
  auto& front = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 0);
  // The cameras are told apart by depth: the lower one draws first, and the higher one draws over
  // its result.
  back.depth = -1;
  back.backgroundTexture = engine::Texture2D::Create(1, 1);
  back.backgroundTexture->SetPixel(0, 0, Color(1, 1, 0));
  front.depth = 1;
  // Clearing depth alone keeps the yellow already on the screen. A colour clear here would replace
  // pixel (1, 1) with this camera's own background.
  front.clearFlags = engine::CameraClearFlags::DepthOnly;
  front.cullingMask = 1 << 8;
  // Shrunk so that the cube covers the centre pixel but leaves the corner to the background.
  MakeMesh(PrimitiveType::Cube, Vector3::zero, Color(0, 0, 1), 8)
      .transform()
      .SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
  auto screen = Renderer::RenderScreenNow();
  EXPECT_EQ(screen->GetPixel(1, 1), Color(1, 1, 0)) << "the back camera's background stays";
  EXPECT_GT(screen->GetPixel(16, 16).b, 0.3f) << "the front camera draws over it";
  EXPECT_EQ(screen->width(), 32);
}

TEST_F(WorldRender, SecondMaterialTintsAndOwnMaterialsAreNotShared) {
  auto shared = Material::Create(Color(1, 1, 1), "base");
  auto tint = Material::Create(Color(0, 1, 0, 0.5f), "tint");
  auto& camera = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 16);
  auto& a = MakeMesh(PrimitiveType::Cube, Vector3::zero, Color::white);
  a.SetSharedMaterials({shared, tint});
  auto& copy = *engine::Instantiate(a.gameObject()).GetComponent<MeshRenderer>();
  // Asking for materials() gives this renderer its own instances, so the new colour reaches
  // neither the shared tint nor the copy made above.
  a.materials()[1]->color = Color(1, 0, 0, 0.5f);
  EXPECT_EQ(tint->color, Color(0, 1, 0, 0.5f)) << "the shared material is untouched";
  EXPECT_EQ(copy.sharedMaterials()[1], tint) << "a copy starts from the shared materials";
  // The copy stands exactly where the original does, and its green tint would mix into the pixel
  // read below.
  copy.gameObject().SetActive(false);
  Renderer::RenderCamera(camera);
  const Color c = camera.targetTexture->GetPixel(8, 8);
  EXPECT_GT(c.r, 2 * c.g) << "the second pass (red, half opaque) lies over the white first";
  // Green can come just from the white pass underneath, so this fails if the red pass hides it
  // completely.
  EXPECT_GT(c.g, 0.2f);
}

TEST_F(WorldRender, NothingIsDrawnUnlessTheScreenIsRead) {
  // Width and height differ so that swapping them in the capture would show.
  engine::Screen::SetResolution(40, 60);
  MakeCamera(Vector3(0, 0, -3), Vector3::zero, 0).backgroundColor = Color(0, 0, 1);
  Step(30);
  EXPECT_EQ(Renderer::screenRenderCount(), 0);

  const auto path = device_dir_.path() / "shot.png";
  // This queues the capture and returns; the next Step draws the screen once and writes the file.
  Renderer::RequestScreenCapture(path);
  EXPECT_FALSE(std::filesystem::exists(path)) << "written in the frame's render phase";
  Step();
  EXPECT_EQ(Renderer::screenRenderCount(), 1);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto decoded = engine::ImageCodec::Decode(bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.error().FullText();
  const engine::ImageCodec::Image& image = *decoded;
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 60);
  EXPECT_EQ(image.rgba[2], 255);  // blue, first pixel

  // The request was used up by the frame that served it, so further frames draw nothing and the
  // count stays at 1.
  Step(5);
  EXPECT_EQ(Renderer::screenRenderCount(), 1);
}

// Reads the screen from a coroutine at the end of a frame. The capture stays null until the
// coroutine resumes, which lets the test tell whether it got that far.
class EndOfFrameReader : public engine::Component {
 public:
  std::shared_ptr<engine::Texture2D> capture;
  engine::Routine Capture() {
    // Requested before waiting, so the frame has a render by the time the coroutine resumes.
    // Without one, the read would have to draw the screen itself, as the test below shows for a
    // later frame.
    engine::Renderer::RequestScreenRender();
    co_await engine::EndOfFrame();
    capture = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGB24);
    engine::Renderer::ReadScreenPixels(*capture, engine::Rect(0, 0, 4, 4), 0, 0);
  }
};

TEST_F(WorldRender, ReadPixelsAtTheEndOfAFrameUsesThatFramesRender) {
  engine::Screen::SetResolution(8, 8);
  MakeCamera(Vector3(0, 0, -3), Vector3::zero, 0).backgroundColor = Color(1, 0, 0);
  auto& reader = GameObject::Create("reader").AddComponent<EndOfFrameReader>();
  Step();
  reader.StartCoroutine(reader.Capture());
  Step();
  ASSERT_TRUE(reader.capture);
  EXPECT_EQ(reader.capture->GetPixel(3, 3), Color(1, 0, 0));
  EXPECT_EQ(Renderer::screenRenderCount(), 1) << "the read reused the frame's render";
  // Outside a render frame a read draws the screen itself.
  auto later = engine::Texture2D::Create(2, 2);
  // Nobody requests a render in this frame, so the read that follows has none to reuse and raises
  // the count to 2.
  Step();
  Renderer::ReadScreenPixels(*later, engine::Rect(0, 0, 2, 2), 0, 0);
  EXPECT_EQ(later->GetPixel(0, 0), Color(1, 0, 0));
  EXPECT_EQ(Renderer::screenRenderCount(), 2);
}

// A direct capture hands its error back to the caller. A requested one runs inside a later frame
// with no caller to tell, so its failure goes to the log. The last capture shows that a failure
// does not block the next.
TEST_F(WorldRender, CaptureFailuresAreReportedNotThrown) {
  engine::Screen::SetResolution(8, 8);
  // The parent folder does not exist, so the file cannot be created.
  const auto bad = device_dir_.path() / "missing" / "shot.png";
  engine::Status captured = Renderer::CaptureScreenPNG(bad);
  EXPECT_FALSE(captured.ok());
  EXPECT_EQ(captured.error().Kind(), "io");
  Renderer::RequestScreenCapture(bad);
  Step();
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error,
                    "Screenshot failed: Could not write the screenshot '" + bad.string() + "'"));
  EXPECT_TRUE(Renderer::CaptureScreenPNG(device_dir_.path() / "ok.png").ok());
}

TEST_F(WorldRender, CanvasPassesDrawWhereTheyBelong) {
  engine::Screen::SetResolution(16, 16);
  auto& camera = MakeCamera(Vector3(0, 0, -3), Vector3::zero, 0);
  camera.backgroundColor = Color(0, 0, 0);
  MakeMesh(PrimitiveType::Cube, Vector3::zero, Color(1, 0, 0));
  std::vector<std::string> calls;
  Renderer::SetWorldCanvasPass(
      [&](const Camera& c, RenderTexture& target, const engine::Matrix4x4&) {
        calls.push_back("world");
        EXPECT_EQ(&c, &camera);
        EXPECT_TRUE(Reddish(target.GetPixel(8, 8))) << "world canvases come after the meshes";
      });
  Renderer::SetScreenOverlayPass([&](RenderTexture& target) {
    calls.push_back("overlay");
    // Pixel (1, 1) lies inside this 4 x 4 corner, so it turns green just if the overlay reaches
    // the screen image.
    engine::Raster(target).FillRect(engine::Rect(0, 0, 4, 4), Color(0, 1, 0));
  });
  auto screen = Renderer::RenderScreenNow();
  EXPECT_EQ(calls, (std::vector<std::string>{"world", "overlay"}));
  EXPECT_EQ(screen->GetPixel(1, 1), Color(0, 1, 0));

  // One canvas alone, into a cleared transparent target.
  auto target = RenderTexture::Create(4, 4);
  // Filled with opaque white first, so the zero alpha checked below proves that RenderCanvas
  // clears the target even when it has no pass to run.
  engine::Raster(*target).Clear(Color(1, 1, 1));
  const auto* canvas = reinterpret_cast<const engine::Canvas*>(&camera);  // opaque to the renderer
  Renderer::SetCanvasPass(nullptr);  // the fixture installs the interface layer's pass
  EXPECT_FALSE(Renderer::RenderCanvas(*canvas, *target));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Renderer: no canvas pass is set, so the canvas was not drawn"));
  EXPECT_EQ(target->GetPixel(0, 0).a, 0.0f);
  const engine::Canvas* seen = nullptr;
  // Records the address, so the comparison below shows that the pass receives the very canvas that
  // was asked for.
  Renderer::SetCanvasPass([&](const engine::Canvas& c, RenderTexture&) { seen = &c; });
  EXPECT_TRUE(Renderer::RenderCanvas(*canvas, *target));
  EXPECT_EQ(seen, canvas);
}

}  // namespace

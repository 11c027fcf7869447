// The player's finger and eye on a small screen built with the scene kit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "app/scenario_player.h"
#include "app/screen_capture.h"
#include "cloud/auth/auth.h"
#include "cloud/auth/outbox.h"
#include "device/device.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen.h"
#include "engine/ui/camera_view.h"
#include "maps/map_view.h"
#include "scenes/kit/scene_kit.h"
#include "tests/support/scenario_fixture.h"

namespace {

using app::PlayResult;
using engine::GameObject;
using scenes::SceneKit;

// Remembers the fingers on the world: where one came down, and for how
// long it stayed.
class FingerLog : public engine::Component {
 public:
  // In order of arrival and never emptied by the component, so a test that plays several gestures
  // clears it between them.
  std::vector<engine::Vector2> began;
  std::vector<engine::Vector2> moved;
  std::map<int, engine::Vector2> lastMove;  // by finger
  // A later gesture of the same finger overwrites its entry: after two taps, finger 0 holds the
  // end of the second.
  std::map<int, engine::Vector2> endedAt;   // by finger
  std::vector<int> fingersDown;             // each frame with a touch: how many
  // Shared by all fingers and reset by each new touch, so the held time is meaningful for gestures
  // of one finger. Both times stay -1 until something is recorded.
  double downAt = -1;
  double heldFor = -1;

  void Update() override {
    // Frames without a touch add nothing, so the waits around a gesture don't put zeros among the
    // counts.
    if (!engine::Input::touches().empty())
      fingersDown.push_back(static_cast<int>(engine::Input::touches().size()));
    for (const auto& t : engine::Input::touches()) {
      if (t.phase == engine::TouchPhase::Began) {
        began.push_back(t.position);
        downAt = engine::Time::time();
      }
      if (t.phase == engine::TouchPhase::Moved) {
        moved.push_back(t.position);
        lastMove[t.fingerId] = t.position;
      }
      if (t.phase == engine::TouchPhase::Ended) {
        heldFor = engine::Time::time() - downAt;
        endedAt[t.fingerId] = t.position;
      }
    }
  }
};

// Globals, because the scene is built by a plain function with no test object to write to. They
// outlive a test, so SetUp resets them; -1 stands for no row, as 0 is a real one.
int g_go_clicks = 0;
int g_row_clicked = -1;

// Builds the "Form" scene when it is loaded. Positions count from the middle of a 1080 by 1920
// canvas, so y -600 is 360 pixels from the bottom at full size. The order of creation matters:
// among overlapping elements, the later one lies on top.
void BuildForm() {
  // On the camera's own object, which is where Fingers() looks for it.
  SceneKit::MainCamera().gameObject().AddComponent<FingerLog>();
  GameObject::Create("Cassette").transform().SetLocalPosition({0, 0, 0});
  GameObject::Create("Behind").transform().SetLocalPosition({0, 0, -20});
  auto& canvas = SceneKit::ScreenCanvas();
  auto& front = SceneKit::Page("Front", canvas.transform());
  SceneKit::Button("Go", front.transform(), "Go", {0, -600}).onClick.AddListener([] {
    ++g_go_clicks;
  });
  SceneKit::InputField("Email", front.transform(), "E-mail", {0, 300});
  SceneKit::Label("Status", front.transform(), "Welcome", {0, 700}, {800, 100});
  SceneKit::Button("Hidden", front.transform(), "Hidden", {0, -300});
  // Made after "Hidden" and on the same centre, so it takes the finger there: 960 - 300 gives the
  // (540, 660) of the expected messages.
  SceneKit::Panel("Cover", front.transform(), {0, -300}, {700, 200}, engine::Color::gray);
  // Alpha 0 hides the page, and without raycasts the finger passes through. "Ghost" stands exactly
  // over "Go", so a tap that ignored visibility would press the wrong button.
  auto& faded = SceneKit::Page("Faded", canvas.transform());
  faded.alpha = 0;
  faded.blocksRaycasts = false;
  SceneKit::Button("Ghost", faded.transform(), "Ghost", {0, -600});
  // Placed by the test where the grey cover hides it.
  GameObject::Create("Buried");
  // Only 200 units high for 20 rows, so the later rows start out of view and have to be scrolled
  // to.
  scenes::ScrollList list = SceneKit::List("List", front.transform(), {0, -850}, {1000, 200}, 100);
  for (int i = 0; i < 20; ++i) {
    GameObject& row = engine::Instantiate(*list.rowTemplate, list.content);
    row.SetName("Row " + std::to_string(i));
    // Switches the copy on whatever the state of its template, as steps find active objects only.
    row.SetActive(true);
    row.GetComponentInChildren<engine::Text>()->text = "Trail " + std::to_string(i);
    // The number is captured by value: each row reports its own, and nothing refers to the loop
    // variable once the loop is over.
    row.GetComponent<engine::Button>()->onClick.AddListener([i] { g_row_clicked = i; });
  }
}

// Starts each test on a freshly loaded form with only the device layer, so typed text, scrolling
// and recorded touches don't carry over.
class ScreenSteps : public testing_support::ScenarioFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice); }
  void SetUp() override {
    // Comes first, as the lines below use the engine it sets up.
    ScenarioFixture::SetUp();
    g_go_clicks = 0;
    g_row_clicked = -1;
    // Must precede the load, which finds the builder by its name. The frame after it lets the
    // scene come in before a test looks for its objects.
    engine().Scenes().SetBuildList({{"Form", &BuildForm}});
    engine::SceneManager::LoadScene("Form");
    Step();
  }

  // Looks the log up anew at each call and doesn't check for null, so the form must be loaded with
  // its camera active.
  FingerLog& Fingers() { return *GameObject::Find("Main Camera")->GetComponent<FingerLog>(); }
};

// The same form with the cloud layer added, for steps that read the outbox.
class ScreenStepsWithCloud : public ScreenSteps {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice | kCloud); }
};

TEST_F(ScreenSteps, ATapPressesAndReleasesOverTheButtonItNames) {
  // The same button is named once by its full path and once by its bare name; both must find it.
  ExpectPassed(
      Play(R"({"kind": "tap", "object": "Canvas/Front/Go"}, {"kind": "tap", "object": "Go"})"));
  EXPECT_EQ(g_go_clicks, 2);
  // Each tap over two frames, at the button's centre: 600 units below the
  // middle of a 1920-unit screen.
  ASSERT_EQ(Fingers().began.size(), 2u);
  EXPECT_NEAR(Fingers().began[0].x, engine::Screen::width() / 2.0f, 1);
  EXPECT_NEAR(Fingers().began[0].y, engine::Screen::height() / 2.0f - 600, 1);
}

TEST_F(ScreenSteps, ATapOnAWorldObjectOrAPixelLandsWhereThePlayerSeesIt) {
  ExpectPassed(
      Play(R"({"kind": "tap", "object": "Cassette"}, {"kind": "tap", "at": [100, 1800]})"));
  // The cassette at the world's origin, straight ahead of the camera.
  ASSERT_EQ(Fingers().began.size(), 2u);
  EXPECT_NEAR(Fingers().began[0].x, engine::Screen::width() / 2.0f, 1);
  EXPECT_NEAR(Fingers().began[0].y, engine::Screen::height() / 2.0f, 1);
  EXPECT_EQ(Fingers().began[1], engine::Vector2(100, 1800));
  // Both taps use finger 0, so this is the end of the second one.
  EXPECT_EQ(Fingers().endedAt[0], engine::Vector2(100, 1800));

  // Pixels run from 0 to 1079 across, so x 1080 is the first one off the right edge.
  EXPECT_EQ(Play(R"({"kind": "tap", "at": [1080, 10]})").message,
            "step 1 (tap): expected a point on the screen to tap, found (1080, 10) off it");
}

TEST_F(ScreenSteps, ATapThatCannotLandSaysWhatIsThereInstead) {
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  // Puts the object 10 units in front of the camera, on the pixel at the cover's centre. It is
  // then in view, yet with an interface element over it.
  GameObject::Find("Buried")->transform().SetPosition(
      camera->ScreenToWorldPoint(engine::Vector3(540, 660, 10)));
  struct Case {
    std::string object;
    std::string found;
  };
  // One case for each reason a tap can't land. "Status" is at y 960 + 700 = 1660, but a label
  // doesn't catch the finger, so nothing is found there. "Hidden" and "Buried" share a point and
  // differ in wording, one being an interface element and the other a world object.
  const std::vector<Case> cases = {
      {"Hidden", "\"Canvas/Front/Cover\" on top at (540, 660)"},
      // The transparent page lets taps through to the button under it.
      {"Ghost",
       "\"Ghost\" hidden by the transparent \"Canvas/Faded\" (alpha 0), with "
       "\"Canvas/Front/Go\" on top at (540, 360)"},
      {"Status", "nothing under the finger at (540, 1660)"},
      {"Buried", "\"Canvas/Front/Cover\" over it at (540, 660)"},
      {"Behind", "\"Behind\" behind the camera"},
      {"Nowhere", "no active object \"Nowhere\""},
  };
  for (const auto& c : cases) {
    double start = engine::Time::unscaledTime();
    PlayResult r = Play(R"({"kind": "tap", "object": ")" + c.object + R"(", "timeout": 0.25})");
    EXPECT_EQ(r.message, "step 1 (tap): expected \"" + c.object +
                             "\" visible and on top, to tap within 0.25 s, found " + c.found);
    // The tap kept trying for its whole time-out.
    EXPECT_NEAR(engine::Time::unscaledTime() - start, 0.25, 1.5 / 60);
  }
  // A refused tap must not touch the screen at all; otherwise the one on "Ghost" would have
  // clicked "Go" beneath it.
  EXPECT_EQ(g_go_clicks, 0);
  EXPECT_TRUE(Fingers().began.empty());
}

TEST_F(ScreenSteps, ARowOutOfViewIsScrolledToBeforeItIsTapped) {
  // The text is read in the same play, after the scroll, to show that the row tapped is the one
  // named.
  ExpectPassed(Play(
      R"({"kind": "tap", "object": "Row 15"}, {"kind": "expect_text", "object": "Row 15", "text": "Trail 15"})"));
  EXPECT_EQ(g_row_clicked, 15);
}

TEST_F(ScreenSteps, TypingGoesIntoTheTappedFieldAndTextsAreReadBack) {
  // The second step adds to what the field holds rather than replacing it, hence the joined
  // address expected by the third.
  ExpectPassed(Play(R"({"kind": "type", "object": "Email", "text": "amal@example.com"},
                       {"kind": "type", "object": "Email", "text": ".ma"},
                       {"kind": "expect_text", "object": "Email", "text": "amal@example.com.ma"},
                       {"kind": "wait_for", "text": "Status", "equals": "Welcome"})"));
  struct Case {
    std::string step;
    std::string message;
  };
  const std::vector<Case> cases = {
      {R"({"kind": "expect_text", "object": "Status", "text": "Bye"})",
       "step 1 (expect_text): expected \"Status\" showing \"Bye\", found \"Welcome\""},
      {R"({"kind": "expect_text", "object": "Cassette", "text": "Bye"})",
       "step 1 (expect_text): expected \"Cassette\" showing \"Bye\", found no text on "
       "\"Cassette\""},
      {R"({"kind": "wait_for", "text": "Status", "equals": "Bye", "timeout": 0.5})",
       "step 1 (wait_for): expected \"Status\" showing \"Bye\" within 0.50 s, found \"Welcome\""},
      {R"({"kind": "type", "object": "Go", "text": "x"})",
       "step 1 (type): expected \"Go\" to be an input field, found it has none"},
  };
  // Each call to Play counts its steps afresh, so every message says step 1.
  for (const auto& c : cases) EXPECT_EQ(Play(c.step).message, c.message);
}

TEST_F(ScreenStepsWithCloud, AnSmsCodeIsTypedOnceItArrives) {
  cloud::Auth::DefaultInstance()->PhoneProvider().VerifyPhoneNumber({"+212600000001", 60000, ""},
                                                                    {});
  ExpectPassed(Play(R"({"kind": "read_sms_code", "to": "+212600000001", "field": "Email"})", 5));
  // Read straight from the outbox, so the field is compared with the code really sent and not with
  // what the step reports.
  auto sms = cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+212600000001");
  ASSERT_TRUE(sms);
  EXPECT_EQ(sms->code.size(), 6u);
  EXPECT_EQ(GameObject::Find("Email")->GetComponent<engine::InputField>()->text(), sms->code);
  // No code was requested for this number, so the step waits out its time and names the number it
  // looked for.
  EXPECT_EQ(
      Play(R"({"kind": "read_sms_code", "to": "+212600000002", "field": "Email", "timeout": 0.2})")
          .message,
      "step 1 (read_sms_code): expected a code sent to \"+212600000002\", typed into \"Email\" "
      "within "
      "0.20 s, found no code to \"+212600000002\" in the outbox");
}

TEST_F(ScreenSteps, AHoldKeepsAFingerOnTheWorldObjectForItsSeconds) {
  ExpectPassed(Play(R"({"kind": "hold", "object": "Cassette", "seconds": 2})"));
  // One touch only: the finger must stay down throughout, not be lifted and put back.
  ASSERT_EQ(Fingers().began.size(), 1u);
  EXPECT_NEAR(Fingers().began[0].x, engine::Screen::width() / 2.0f, 1);
  EXPECT_NEAR(Fingers().began[0].y, engine::Screen::height() / 2.0f, 1);
  EXPECT_NEAR(Fingers().heldFor, 2, 1.5 / 60);
  EXPECT_EQ(
      Play(R"({"kind": "hold", "object": "Behind", "seconds": 1})").message,
      "step 1 (hold): expected \"Behind\" in view to hold, found \"Behind\" behind the camera");
}

TEST_F(ScreenSteps, AWorldObjectSeenThroughAViewOfTheMainCameraIsHeldWhereTheViewShowsIt) {
  engine::Transform& canvas = GameObject::Find("Canvas")->transform();
  // Fills the upper half of the screen, from y 960 to 1920, with its centre at 960 + 480 = 1440.
  // The cassette is at the middle of the camera's picture, so it shows at (540, 1440) and no
  // longer at the screen's middle.
  auto& view = SceneKit::Element("View", canvas, {0, 480}, {1080, 960})
                   .gameObject()
                   .AddComponent<engine::CameraView>();
  view.camera = engine::Camera::main();
  Step();
  ExpectPassed(Play(R"({"kind": "hold", "object": "Cassette", "seconds": 0.5})"));
  ASSERT_EQ(Fingers().began.size(), 1u);
  EXPECT_NEAR(Fingers().began[0].x, 540, 1);
  EXPECT_NEAR(Fingers().began[0].y, 1440, 1);
  // A view of another camera covers the world like any other element.
  auto& cover = SceneKit::Element("Cover", canvas, {}, {1080, 1920})
                    .gameObject()
                    .AddComponent<engine::CameraView>();
  // Made after the first view and as large as the screen, so it lies over it. The hold still aims
  // at (540, 1440) through the main camera's view and finds this one in the way.
  cover.camera = GameObject::Create("Other").AddComponent<engine::Camera>();
  Step();
  EXPECT_EQ(Play(R"({"kind": "hold", "object": "Cassette", "seconds": 0.5})").message,
            "step 1 (hold): expected \"Cassette\" uncovered to hold, found \"Canvas/Cover\" over "
            "it at (540, 1440)");
}

TEST_F(ScreenSteps, ADragMovesTheFingerFromOnePlaceToTheOther) {
  ExpectPassed(Play(R"({"kind": "drag", "from": [100, 100], "to": [400, 700], "seconds": 0.5})"));
  ASSERT_EQ(Fingers().began.size(), 1u);
  EXPECT_EQ(Fingers().began[0], engine::Vector2(100, 100));
  // A move every frame of the half second, in a straight line.
  ASSERT_GE(Fingers().moved.size(), 28u);
  // The last move reaches the end point exactly, not one step short of it.
  EXPECT_EQ(Fingers().moved.back(), engine::Vector2(400, 700));
  // The path rises 600 while it goes 300 across, so y gains twice what x does: at x 250, y is 400.
  for (const auto& p : Fingers().moved) EXPECT_NEAR(p.y - 100, (p.x - 100) * 2, 0.5);
}

TEST_F(ScreenSteps, APinchMovesTwoFingersApartOrTogetherAroundItsPoint) {
  struct Case {
    std::string step;
    engine::Vector2 centre;
    // Distances between the two fingers in pixels, not from the centre.
    float from, to;
  };
  // Where a pinch without "at" takes place, and also where the cassette is seen.
  const engine::Vector2 middle(540, 960);
  const std::vector<Case> cases = {
      {R"({"kind": "pinch", "from": 200, "to": 600, "seconds": 0.25})", middle, 200, 600},
      {R"({"kind": "pinch", "at": [300, 400], "from": 500, "to": 100})", {300, 400}, 500, 100},
      {R"({"kind": "pinch", "at": "Cassette", "from": 50, "to": 150})", middle, 50, 150},
  };
  for (const auto& c : cases) {
    // The log keeps growing across cases, so the lists are emptied first. The end points need no
    // clearing, as each pinch overwrites both fingers.
    Fingers().began.clear();
    Fingers().fingersDown.clear();
    ExpectPassed(Play(c.step));
    ASSERT_EQ(Fingers().began.size(), 2u) << c.step;
    // Finger 0 is on the left and finger 1 on the right, each half the distance away. In the first
    // case they start at x 440 and 640 and end at 240 and 840.
    EXPECT_EQ(Fingers().began[0], c.centre - engine::Vector2(c.from / 2, 0)) << c.step;
    EXPECT_EQ(Fingers().began[1], c.centre + engine::Vector2(c.from / 2, 0)) << c.step;
    EXPECT_EQ(Fingers().endedAt[0], c.centre - engine::Vector2(c.to / 2, 0)) << c.step;
    EXPECT_EQ(Fingers().endedAt[1], c.centre + engine::Vector2(c.to / 2, 0)) << c.step;
    // Both fingers on the glass in every frame of the gesture.
    for (int down : Fingers().fingersDown) EXPECT_EQ(down, 2) << c.step;
  }
  // The left finger would start on the screen at x 50 but end at 100 - 200 = -100, so the end of
  // the gesture counts as well as its start.
  EXPECT_EQ(Play(R"({"kind": "pinch", "at": [100, 960], "from": 100, "to": 400})").message,
            "step 1 (pinch): expected both fingers of the pinch on the screen, found (-100, 960) "
            "off it");
}

TEST_F(ScreenSteps, AScreenshotIsAPngOfTheScreenAsDrawn) {
  // A quarter of the form's size in each direction: the shape is kept and the picture is small to
  // draw and decode.
  engine::Screen::SetResolution(270, 480);
  // The wait lets frames run at the new resolution before the picture is taken.
  ExpectPassed(
      Play(R"({"kind": "wait", "seconds": 0.1}, {"kind": "screenshot", "file": "form.png"})"));
  std::ifstream in(shots_.path() / "form.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // A PNG opens with an 8-byte signature whose second to fourth bytes spell its name. The check
  // also keeps the slice below within the data.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  auto decoded = engine::ImageCodec::Decode(bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.error().FullText();
  const engine::ImageCodec::Image& image = *decoded;
  EXPECT_EQ(image.width, 270);
  EXPECT_EQ(image.height, 480);
  // The grey cover over "Hidden" is drawn where it stands (rows bottom-up:
  // 660 of 1920 units from the bottom).
  int y = static_cast<int>(480 * 660.0 / 1920);
  // Four bytes a pixel, row by row: y is 165 and 135 is the middle column, so the pixel starts at
  // byte (165 * 270 + 135) * 4 = 178740.
  const std::uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * 270 + 135) * 4];
  // A few levels of leeway for rounding between colour fractions and bytes.
  EXPECT_NEAR(pixel[0], engine::Color::gray.r * 255, 3);
  EXPECT_NEAR(pixel[1], engine::Color::gray.g * 255, 3);
  EXPECT_NEAR(pixel[2], engine::Color::gray.b * 255, 3);
}

// A world object's place on the Earth is read through the map it stands on,
// wherever the map has panned.
TEST_F(ScreenSteps, ExpectOnMapReadsAnObjectsPlaceThroughItsMap) {
  auto& map = GameObject::Create("Map").AddComponent<maps::MapView>();
  map.SetCenterLatitudeLongitude({31.625825, -7.989161});
  Step();
  GameObject& pin = GameObject::Create("Pin");
  // The pin hangs from the map's root so that it moves with the map. Its world position is set
  // afterwards, while the map is still at its first centre.
  pin.transform().SetParent(&map.Root(), false);
  pin.transform().SetPosition(map.GeoToWorldPosition({31.6237, -7.9934}));
  // Moves the map once the pin is placed. A step that relied on the old centre would now read
  // another place.
  map.UpdateMap({31.63, -7.98}, 16);
  ExpectPassed(Play(R"({"kind": "expect_on_map", "object": "Map/Pin", "lat": 31.6237,
                        "lon": -7.9934, "within": 1})"));
  // Without "within" the limit is 10 m. The pin is 0.0018 degrees of latitude away, at about 111.2
  // km a degree, which makes 200.2 m.
  const PlayResult far = Play(R"({"kind": "expect_on_map", "object": "Map/Pin", "lat": 31.6255,
                                  "lon": -7.9934})");
  EXPECT_EQ(far.outcome, PlayResult::Outcome::Failed);
  // Matched in two pieces, leaving out the longitude found, so its printed digits don't matter.
  EXPECT_NE(far.message.find("expected \"Map/Pin\" on the map within 10 m of 31.6255, -7.9934, "
                             "found \"Map/Pin\" at 31.6237"),
            std::string::npos)
      << far.message;
  EXPECT_NE(far.message.find(", 200.2 m away"), std::string::npos) << far.message;
  EXPECT_EQ(Play(R"({"kind": "expect_on_map", "object": "Nowhere", "lat": 31, "lon": -8})").message,
            "step 1 (expect_on_map): expected \"Nowhere\" on the map within 10 m of 31, -8, found "
            "no active object \"Nowhere\"");
}

}  // namespace

#include "app/scenario.h"

#include <gtest/gtest.h>

namespace {

std::string StepsDoc(const std::string& steps) {
  return R"({"name": "t", "steps": [)" + steps + "]}";
}

TEST(ScenarioTest, LoadsSettingsAndStepsWithTheirNumbersAndTimeouts) {
  std::string error;
  auto s = app::Scenario::Parse(R"({
    "name": "walk", "note": "a comment",
    "settings": {"start_location": {"lat": 31.6, "lon": -7.9}, "culture": "fr-FR",
                 "start_time": "2027-01-01T10:00:00Z",
                 "permissions": {"camera": "denied", "location": "ask"},
                 "ar_available": false, "apple_account": false},
    "steps": [{"kind": "wait", "seconds": 2},
              {"kind": "wait_for", "scene": "Game", "timeout": 3, "note": "after sign-in"}]})",
                                "walk.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->name, "walk");
  EXPECT_EQ(*s->settings.startLatitude, 31.6);
  EXPECT_EQ(s->settings.culture, "fr-FR");
  EXPECT_EQ(std::chrono::system_clock::to_time_t(*s->settings.startTime), 1798797600);
  EXPECT_EQ(s->settings.permissions.at("android.permission.CAMERA"),
            device::PermissionAnswer::Denied);
  EXPECT_EQ(s->settings.permissions.at("android.permission.ACCESS_FINE_LOCATION"), std::nullopt);
  EXPECT_EQ(s->settings.arAvailability, device::ArAvailability::Unsupported);
  EXPECT_FALSE(s->settings.appleAccount);
  ASSERT_EQ(s->steps.size(), 2u);
  EXPECT_EQ(s->steps[1].number, 2);
  EXPECT_EQ(s->steps[1].kind, "wait_for");
  EXPECT_EQ(s->steps[1].timeout, 3);
}

TEST(ScenarioTest, EveryFaultNamesTheFileTheStepAndWhatIsWrong) {
  struct Case {
    std::string doc;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{", "f.json: not valid JSON"},
      {"[]", "f.json: a scenario is an object"},
      {R"({"steps": []})", "f.json: needs a \"name\" text"},
      {R"({"name": "t"})", "f.json: needs a \"steps\" list"},
      {R"({"name": "t", "steps": [], "stpes": 1})", "f.json: unknown field \"stpes\""},
      {R"({"name": "t", "steps": [], "settings": {"culture": 3}})",
       "f.json: settings: \"culture\" must be a text"},
      {R"({"name": "t", "steps": [], "settings": {"start_time": "tomorrow"}})",
       "f.json: settings: \"start_time\" must be UTC"},
      {R"({"name": "t", "steps": [], "settings": {"permissions": {"camera": "yes"}}})",
       "permission \"camera\" must be answered"},
      {R"({"name": "t", "steps": [], "settings": {"speed": 1}})", "unknown setting \"speed\""},
      {R"({"name": "t", "steps": [], "settings": {"ar_available": "maybe"}})",
       "\"ar_available\" must be true, false or \"needs_install\""},
      {StepsDoc("3"), "f.json: step 1: a step must be an object"},
      {StepsDoc(R"({"seconds": 1})"), "f.json: step 1: a step needs a \"kind\" text"},
      {StepsDoc(R"({"kind": "wait", "seconds": 1}, {"kind": "jump"})"),
       "f.json: step 2 (jump): unknown kind \"jump\""},
      {StepsDoc(R"({"kind": "wait"})"), "f.json: step 1 (wait): missing \"seconds\""},
      {StepsDoc(R"({"kind": "wait", "seconds": "1"})"),
       "step 1 (wait): \"seconds\" must be a number, found \"1\""},
      {StepsDoc(R"({"kind": "wait", "seconds": -1})"),
       "step 1 (wait): \"seconds\" must not be negative"},
      {StepsDoc(R"({"kind": "tap", "object": "A", "objet": "B"})"),
       "step 1 (tap): unknown field \"objet\""},
      {StepsDoc(R"({"kind": "tap", "object": "A", "timeout": 0})"),
       "step 1 (tap): \"timeout\" must be a positive number"},
      {StepsDoc(R"({"kind": "wait_for"})"), "step 1 (wait_for): needs exactly one of"},
      {StepsDoc(R"({"kind": "wait_for", "scene": "A", "log": "B"})"),
       "step 1 (wait_for): needs exactly one of"},
      {StepsDoc(R"({"kind": "wait_for", "text": "Title"})"),
       "step 1 (wait_for): \"text\" goes with \"equals\""},
      {StepsDoc(R"({"kind": "drag", "from": [1], "to": "B"})"),
       "step 1 (drag): \"from\" and \"to\" must each be"},
      {StepsDoc(R"({"kind": "walk_to", "lat": 1, "lon": 2, "speed_kmh": 0})"),
       "\"speed_kmh\" must be positive"},
      {StepsDoc(R"({"kind": "answer_permission", "permission": "camera", "answer": "ok"})"),
       "\"answer\" must be"},
      {StepsDoc(R"({"kind": "screenshot", "file": "../escape.png"})"),
       "step 1 (screenshot): \"file\" must be a plain file name"},
      {StepsDoc(R"({"kind": "screenshot", "file": "sub/shot.png"})"), "must be a plain file name"},
      {StepsDoc(R"({"kind": "screenshot", "file": "shot.jpg"})"),
       "must be a plain file name ending in .png"},
      {StepsDoc(R"({"kind": "set", "object": "A", "component": "B", "field": "c"})"),
       "step 1 (set): missing \"value\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::Scenario::Parse(c.doc, "f.json", &error)) << c.doc;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.doc << "\n  gave: " << error;
  }
}

TEST(ScenarioTest, AnUnreadableFileIsNamed) {
  std::string error;
  EXPECT_FALSE(app::Scenario::Load("/nonexistent/s.json", &error));
  EXPECT_EQ(error, "/nonexistent/s.json: cannot be read");
}

}  // namespace

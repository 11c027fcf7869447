// Steps that use the screen: fingers on interface and world objects, texts
// read off the screen, screenshots. A finger lands where the player would
// see the object: an interface element's centre on the screen (a row of a
// scrolling list is scrolled into view first), a world object's point
// through the main camera. A tap checks what is on top there first.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_driver.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr int kFinger = 0;

std::string Quote(const std::string& s) {
  return Excerpt::Quoted(s);
}

std::string At(Vector2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
  return text;
}

std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (auto* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

bool IsSelfOrBelow(const GameObject& hit, const GameObject& target) {
  for (const engine::Transform* t = &hit.transform(); t; t = t->parent())
    if (&t->gameObject() == &target) return true;
  return false;
}

bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < engine::Screen::width() && p.y < engine::Screen::height();
}

// The opacity the canvas groups above give the object, and the most
// transparent of those groups.
struct Opacity {
  float alpha = 1;
  const engine::CanvasGroup* faintest = nullptr;
};

Opacity GroupAlpha(const GameObject& object) {
  Opacity out;
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    for (auto* group : t->gameObject().GetComponents<engine::CanvasGroup>()) {
      if (!group->enabled()) continue;
      out.alpha *= group->alpha;
      if (!out.faintest || group->alpha < out.faintest->alpha) out.faintest = group;
      if (group->ignoreParentGroups) return out;
    }
  }
  return out;
}

// What a finger at p would touch first, for a message.
std::string TopAt(Vector2 p) {
  engine::EventSystem* events = engine::EventSystem::current();
  auto hits = events ? events->RaycastAll(p) : std::vector<engine::RaycastResult>{};
  return (hits.empty() ? std::string("nothing") : Quote(PathOf(*hits.front().gameObject))) +
         " on top at " + At(p);
}

// Where a finger would press the object, or why it cannot.
struct Aim {
  std::optional<Vector2> point;
  std::string why;
};

Aim AimAtElement(GameObject& object) {
  auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform());
  if (!rect) return {std::nullopt, Quote(object.name()) + " is not an interface element"};
  if (auto* scroll = object.GetComponentInParent<engine::ScrollRect>())
    scroll->ScrollChildIntoView(*rect);
  Vector2 p = engine::RectTransformUtility::ScreenRect(*rect).center();
  if (!OnScreen(p)) return {std::nullopt, Quote(object.name()) + " off the screen at " + At(p)};
  if (Opacity opacity = GroupAlpha(object); opacity.alpha <= 0.01f) {
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%g", opacity.faintest->alpha);
    return {std::nullopt, Quote(object.name()) + " hidden by the transparent " +
                              Quote(PathOf(opacity.faintest->gameObject())) + " (alpha " + alpha +
                              "), with " + TopAt(p)};
  }
  return {p, {}};
}

Aim AimAtWorld(GameObject& object) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {std::nullopt, "no main camera"};
  engine::Vector3 s = camera->WorldToScreenPoint(object.transform().position());
  if (s.z <= 0) return {std::nullopt, Quote(object.name()) + " behind the camera"};
  Vector2 p(s.x, s.y);
  // A camera shown through a view on the interface is seen where the view shows it.
  if (auto* view = engine::CameraView::Showing(*camera)) p = view->CameraToScreen(p);
  if (!OnScreen(p)) return {std::nullopt, Quote(object.name()) + " off the screen at " + At(p)};
  return {p, {}};
}

// What the finger at p would touch first; empty when the target is on top.
std::string CoveredBy(Vector2 p, const GameObject* target) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return target ? "no event system in the scene" : "";
  auto hits = events->RaycastAll(p);
  if (!target) {
    if (hits.empty()) return "";
    // The main camera's world shows through its view, and a finger there reaches it.
    auto* view = dynamic_cast<engine::CameraView*>(hits.front().graphic);
    if (view && view->camera.get() == engine::Camera::main()) return "";
    return Quote(PathOf(*hits.front().gameObject)) + " over it at " + At(p);
  }
  if (hits.empty()) return "nothing under the finger at " + At(p);
  if (IsSelfOrBelow(*hits.front().gameObject, *target)) return {};
  return Quote(PathOf(*hits.front().gameObject)) + " on top at " + At(p);
}

// Where a tap on the object lands, or why it cannot yet: an interface
// element must be the topmost thing at its centre, a world object must be
// in view and under no interface element.
Aim AimTap(const std::string& path) {
  GameObject* object = GameObject::Find(path);
  if (!object) return {std::nullopt, "no active object " + Quote(path)};
  bool element = dynamic_cast<engine::RectTransform*>(&object->transform()) != nullptr;
  Aim aim = element ? AimAtElement(*object) : AimAtWorld(*object);
  if (!aim.point) return aim;
  if (std::string covered = CoveredBy(*aim.point, element ? object : nullptr); !covered.empty())
    return {std::nullopt, covered};
  return aim;
}

// A tap on an object, retried each frame until it can be done: aim, check
// the top, press, release in the next frame.
struct TapState {
  std::string path;
  int phase = 0;
  std::string why = "nothing tried yet";
};

StepOutcome TapTick(TapState& s) {
  switch (s.phase) {
    case 0: {
      Aim aim = AimTap(s.path);
      if (!aim.point) {
        s.why = aim.why;
        return StepOutcome::Running();
      }
      engine::InputDriver::PressFinger(kFinger, *aim.point);
      s.phase = 1;
      return StepOutcome::Running();
    }
    case 1:
      engine::InputDriver::ReleaseFinger(kFinger);
      s.phase = 2;
      return StepOutcome::Running();
    default:
      return StepOutcome::Passed();
  }
}

StepRun TapRun(const std::string& path, double timeout) {
  auto state = std::make_shared<TapState>();
  state->path = path;
  StepRun run;
  run.expected = Quote(path) + " visible and on top, to tap";
  run.timeout = timeout;
  run.tick = [state] { return TapTick(*state); };
  run.found = [state] { return state->why; };
  return run;
}

// The text an object shows: an input field's text, else its own or its
// first child's label.
std::optional<std::string> TextOf(const std::string& path, std::string* why) {
  GameObject* object = GameObject::Find(path);
  if (!object) {
    *why = "no active object " + Quote(path);
    return std::nullopt;
  }
  if (auto* field = object->GetComponent<engine::InputField>()) return field->text();
  if (auto* label = object->GetComponent<engine::Text>()) return label->text;
  if (auto* label = object->GetComponentInChildren<engine::Text>()) return label->text;
  *why = "no text on " + Quote(path);
  return std::nullopt;
}

// A point of a drag or a pinch: an object's place on the screen (an
// interface element's centre, a world object's point), or [x, y] pixels.
std::optional<Vector2> PointOf(const nlohmann::json& where, std::string* why) {
  if (where.is_array()) return Vector2(where[0].get<float>(), where[1].get<float>());
  GameObject* object = GameObject::Find(where.get<std::string>());
  if (!object) {
    *why = "no active object " + Quote(where.get<std::string>());
    return std::nullopt;
  }
  Aim aim = dynamic_cast<engine::RectTransform*>(&object->transform()) ? AimAtElement(*object)
                                                                       : AimAtWorld(*object);
  *why = aim.why;
  return aim.point;
}

// A finger's way across the screen during a drag or a pinch.
struct Stroke {
  int finger;
  Vector2 from;
  Vector2 to;
};

// The fingers come down together at their starts, move a step each frame
// for `seconds`, in straight lines, and lift together at their ends.
StepRun StrokesRun(std::vector<Stroke> strokes, double seconds, std::string expected) {
  int moves = std::max(2, static_cast<int>(seconds * 60 + 0.5));
  for (const auto& s : strokes) engine::InputDriver::PressFinger(s.finger, s.from);
  auto done = std::make_shared<int>(0);
  StepRun run;
  run.expected = std::move(expected);
  run.timeout = seconds + 2;
  run.tick = [strokes = std::move(strokes), moves, done] {
    int i = ++*done;
    if (i <= moves) {
      for (const auto& s : strokes)
        engine::InputDriver::MoveFinger(s.finger,
                                        Vector2::Lerp(s.from, s.to, static_cast<float>(i) / moves));
      return StepOutcome::Running();
    }
    if (i == moves + 1) {
      for (const auto& s : strokes) engine::InputDriver::ReleaseFinger(s.finger);
      return StepOutcome::Running();
    }
    return StepOutcome::Passed();
  };
  return run;
}

double TimeoutOr(const ScenarioStep& step, double fallback) {
  return step.timeout > 0 ? step.timeout : fallback;
}

// A finger pressed and released at a pixel, whatever is there.
StepRun PixelTap(Vector2 p) {
  if (!OnScreen(p)) return StepKinds::Fail("a point on the screen to tap", At(p) + " off it");
  engine::InputDriver::PressFinger(kFinger, p);
  auto ticks = std::make_shared<int>(0);
  StepRun run;
  run.expected = "a tap at " + At(p);
  // The release is queued with the press, so the next frame has the finger
  // down and the one after it up: passed once both have run.
  run.tick = [ticks] {
    if (++*ticks == 1) engine::InputDriver::ReleaseFinger(kFinger);
    return *ticks > 2 ? StepOutcome::Passed() : StepOutcome::Running();
  };
  return run;
}

}  // namespace

StepRun StepKinds::Tap(const ScenarioStep& step, PlayerContext&) {
  if (step.args.contains("at"))
    return PixelTap(Vector2(step.args["at"][0].get<float>(), step.args["at"][1].get<float>()));
  return TapRun(step.args["object"].get<std::string>(), TimeoutOr(step, 2));
}

StepRun StepKinds::Type(const ScenarioStep& step, PlayerContext&) {
  std::string path = step.args["object"].get<std::string>();
  std::string text = step.args["text"].get<std::string>();
  struct State {
    StepRun tap;
    int phase = 0;
    std::string before;
    std::string why;
  };
  auto state = std::make_shared<State>();
  state->tap = TapRun(path, TimeoutOr(step, 2));
  StepRun run;
  run.expected = Quote(path) + " to take the text " + Quote(text);
  run.timeout = TimeoutOr(step, 2);
  run.tick = [state, path, text] {
    if (state->phase == 0) {
      StepOutcome tapped = state->tap.tick();
      if (tapped.state != StepOutcome::State::Passed) return tapped;
      GameObject* object = GameObject::Find(path);
      auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
      if (!field) return StepOutcome::Failed(Quote(path) + " to be an input field", "it has none");
      if (!field->isFocused())
        return StepOutcome::Failed(Quote(path) + " focused by the tap", "it is not");
      state->before = field->text();
      engine::InputDriver::TypeText(text);
      state->phase = 1;
      return StepOutcome::Running();
    }
    GameObject* object = GameObject::Find(path);
    auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
    std::string now = field ? field->text() : std::string();
    if (field && now == state->before + text) return StepOutcome::Passed();
    return StepOutcome::Failed(Quote(path) + " to read " + Quote(state->before + text),
                               field ? "it reads " + Quote(now) : "it is gone");
  };
  run.found = [state] {
    return state->phase == 0 ? state->tap.found() : std::string("no text yet");
  };
  return run;
}

StepRun StepKinds::Hold(const ScenarioStep& step, PlayerContext&) {
  std::string path = step.args["object"].get<std::string>();
  double seconds = step.args["seconds"].get<double>();
  GameObject* object = GameObject::Find(path);
  if (!object) return Fail(Quote(path) + " in view to hold", "no active object " + Quote(path));
  Aim aim = AimAtWorld(*object);
  if (!aim.point) return Fail(Quote(path) + " in view to hold", aim.why);
  if (std::string covered = CoveredBy(*aim.point, nullptr); !covered.empty())
    return Fail(Quote(path) + " uncovered to hold", covered);
  engine::InputDriver::PressFinger(kFinger, *aim.point);
  double until = engine::Time::unscaledTime() + seconds;
  auto released = std::make_shared<bool>(false);
  StepRun run;
  run.expected = "a finger held on " + Quote(path) + " for " + std::to_string(seconds) + " s";
  run.timeout = seconds + 2;
  run.tick = [until, released] {
    if (*released) return StepOutcome::Passed();
    if (engine::Time::unscaledTime() + 1e-6 < until) return StepOutcome::Running();
    engine::InputDriver::ReleaseFinger(kFinger);
    *released = true;
    return StepOutcome::Running();
  };
  return run;
}

StepRun StepKinds::Drag(const ScenarioStep& step, PlayerContext&) {
  std::string why;
  auto from = PointOf(step.args["from"], &why);
  if (!from) return Fail("the start of the drag on the screen", why);
  auto to = PointOf(step.args["to"], &why);
  if (!to) return Fail("the end of the drag on the screen", why);
  return StrokesRun({{kFinger, *from, *to}}, step.args.value("seconds", 0.5),
                    "a drag from " + At(*from) + " to " + At(*to));
}

StepRun StepKinds::Pinch(const ScenarioStep& step, PlayerContext&) {
  std::string why;
  auto centre = step.args.contains("at")
                    ? PointOf(step.args["at"], &why)
                    : std::optional<Vector2>(
                          Vector2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f));
  if (!centre) return Fail("the middle of the pinch on the screen", why);
  // Side by side, level: the fingers' distance goes from `from` to `to`.
  float from = step.args["from"].get<float>() / 2, to = step.args["to"].get<float>() / 2;
  std::vector<Stroke> strokes = {
      {kFinger, *centre - Vector2(from, 0), *centre - Vector2(to, 0)},
      {kFinger + 1, *centre + Vector2(from, 0), *centre + Vector2(to, 0)}};
  for (const auto& s : strokes)
    for (Vector2 p : {s.from, s.to})
      if (!OnScreen(p)) return Fail("both fingers of the pinch on the screen", At(p) + " off it");
  return StrokesRun(std::move(strokes), step.args.value("seconds", 0.5),
                    "a pinch at " + At(*centre) + " from " + Excerpt::Of(step.args["from"]) +
                        " to " + Excerpt::Of(step.args["to"]) + " pixels apart");
}

StepRun StepKinds::ExpectText(const ScenarioStep& step, PlayerContext&) {
  std::string path = step.args["object"].get<std::string>();
  std::string want = step.args["text"].get<std::string>();
  std::string why;
  auto text = TextOf(path, &why);
  if (text && *text == want) return Done();
  return Fail(Quote(path) + " showing " + Quote(want), text ? Quote(*text) : why);
}

StepRun StepKinds::WaitForText(const std::string& path, const std::string& want,
                               const ScenarioStep& step) {
  auto last = std::make_shared<std::string>();
  StepRun run;
  run.expected = Quote(path) + " showing " + Quote(want);
  run.timeout = TimeoutOr(step, 10);
  run.tick = [path, want, last] {
    std::string why;
    auto text = TextOf(path, &why);
    if (text && *text == want) return StepOutcome::Passed();
    *last = text ? Quote(*text) : why;
    return StepOutcome::Running();
  };
  run.found = [last] { return *last; };
  return run;
}

StepRun StepKinds::Screenshot(const ScenarioStep& step, PlayerContext& ctx) {
  if (!ctx.capture)
    return Fail("a renderer to capture the screen", "none in this build (not available)");
  if (ctx.screenshots_dir.empty()) {
    engine::Debug::Log("Screenshot " + step.args["file"].get<std::string>() +
                       " not kept: no screenshots folder");
    return Done();
  }
  std::error_code ec;
  std::filesystem::create_directories(ctx.screenshots_dir, ec);
  // The loader allows only plain names, so the file stays in the folder.
  std::string file =
      (std::filesystem::path(ctx.screenshots_dir) / step.args["file"].get<std::string>()).string();
  std::string error = ctx.capture(file);
  if (!error.empty()) return Fail("the screen written to " + file, error);
  return Done();
}

}  // namespace app

/*
 * Checks how a text field gains and loses focus, edits its text and shows it. Typed characters are
 * queued and reach the focused field in the next frame, so typing goes through a helper that also
 * runs that frame. Focus comes either from a tap or from a direct activation call, and the stored
 * text is compared with what the label shows, because password fields keep the two different.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::InputDriver;
using engine::InputField;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Builds fields with a label and a placeholder, and types into whichever field has the focus.
class InputFieldTest : public ui_test::UiFixture {
 protected:
  // The label and the placeholder are separate children, each the size of the field, so that one
  // can be hidden without the other.
  InputField& MakeField(const std::string& name, Rect rect) {
    auto& image = MakeImage(name, root(), rect);
    auto& field = image.gameObject().AddComponent<InputField>();
    auto& rt = static_cast<RectTransform&>(image.transform());
    field.textComponent = &MakeRect("Text", rt, Rect(0, 0, rect.width, rect.height))
                               .gameObject()
                               .AddComponent<engine::Text>();
    field.placeholder = &MakeRect("Placeholder", rt, Rect(0, 0, rect.width, rect.height))
                             .gameObject()
                             .AddComponent<engine::Text>();
    return field;
  }
  // The whole string arrives in one frame, so a field reports at most one change for each call.
  void Type(const std::string& text) {
    InputDriver::TypeText(text);
    Step();
  }
};

TEST_F(InputFieldTest, TapFocusesTheFieldAndTypedTextGoesToIt) {
  InputField& email = MakeField("email", Rect(100, 1000, 800, 100));
  InputField& password = MakeField("password", Rect(100, 800, 800, 100));
  std::vector<std::string> changes, ends;
  email.onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
  email.onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
  Step();
  // Text typed while nothing is focused is dropped, not kept for the field that is tapped next.
  Type("ignored");  // nothing focused yet
  EXPECT_EQ(email.text(), "");

  Tap(Vector2(500, 1050));
  EXPECT_TRUE(email.isFocused());
  EXPECT_EQ(events_->currentSelectedGameObject(), &email.gameObject());
  Type("ab");
  Type("c\b\bz@x.ma");
  EXPECT_EQ(email.text(), "az@x.ma");
  EXPECT_EQ(email.textComponent->text, "az@x.ma");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "az@x.ma"}));
  EXPECT_FALSE(email.placeholder->enabled());

  // Tapping the other field moves the focus and ends the first edit.
  Tap(Vector2(500, 850));
  EXPECT_FALSE(email.isFocused());
  EXPECT_TRUE(password.isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"az@x.ma"});
  Type("pw");
  EXPECT_EQ(password.text(), "pw");
  EXPECT_EQ(email.text(), "az@x.ma");

  // Tapping empty screen ends editing too; "\n" ends it from the keyboard.
  Tap(Vector2(500, 1500));
  EXPECT_FALSE(password.isFocused());
  Tap(Vector2(500, 1050));
  // The new focus continues at the end of the existing text. The newline closes the edit and is
  // not stored.
  Type("!\n");
  EXPECT_FALSE(email.isFocused());
  EXPECT_EQ(email.text(), "az@x.ma!");
  EXPECT_EQ(ends.back(), "az@x.ma!");
  Tap(Vector2(500, 1050));
  InputDriver::TapKey(engine::KeyCode::Return);
  Step();
  EXPECT_FALSE(email.isFocused());
  // The three ends are the tap on the other field, the newline and the Return key; the last one
  // counts although the text did not change.
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTest, PasswordShowsOneMaskPerCharacter) {
  InputField& field = MakeField("password", Rect(0, 0, 800, 100));
  field.SetContentType(InputField::ContentType::Password);
  struct Case {
    const char* typed;
    const char* text;
    const char* shown;
  };
  // Lengths are counted in characters, not bytes. The emoji literal is split before the "1"
  // because a hex escape takes in every hex digit that follows, and would otherwise swallow it.
  const Case cases[] = {
      {"abc", "abc", "***"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "***"},  // two-byte letters count once
      {"\xF0\x9F\x94\x91"
       "1",
       "\xF0\x9F\x94\x91"
       "1",
       "**"},                  // a four-byte emoji
      {"\xC3\xA9\b", "", ""},  // backspace takes the whole letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Clearing the text keeps one row's letters out of the next; activating focuses the field
    // without a tap.
    field.SetText("");
    field.ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.textComponent->text, c.shown);
    EXPECT_EQ(field.DisplayText(), c.shown);
  }
  // Switching the content type shows at the next refresh, as the sign-in
  // form's show-password button does with ForceLabelUpdate.
  field.SetText("secret");
  field.SetContentType(InputField::ContentType::Standard);
  // Changing the content type alone leaves the label as it was, six stars for "secret", until the
  // update is forced.
  EXPECT_EQ(field.textComponent->text, "******");
  field.ForceLabelUpdate();
  EXPECT_EQ(field.textComponent->text, "secret");
  field.SetContentType(InputField::ContentType::Password);
  field.ForceLabelUpdate();
  EXPECT_EQ(field.textComponent->text, "******");
}

TEST_F(InputFieldTest, SettingTextFromCodeNotifiesAndRespectsTheLimit) {
  InputField& field = MakeField("code", Rect(0, 0, 400, 100));
  field.characterLimit = 4;
  std::vector<std::string> changes;
  field.onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
  // The text is cut to the limit before it is reported, so listeners get "1234".
  field.SetText("12345678");
  EXPECT_EQ(field.text(), "1234");
  field.SetText("1234");  // unchanged: no call
  field.SetTextWithoutNotify("");
  EXPECT_TRUE(field.placeholder->enabled());
  field.ActivateInputField();
  // Five two-byte letters are typed and four are kept, which is 8 bytes: the limit counts letters,
  // and a byte limit of 4 would keep only two.
  Type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(field.text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(changes, (std::vector<std::string>{"1234", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}));
}

// The tap lands on the field but gives it no focus, so the typed letter has nowhere to go.
TEST_F(InputFieldTest, NonInteractableFieldTakesNoFocus) {
  InputField& field = MakeField("name", Rect(0, 0, 400, 100));
  field.interactable = false;
  Tap(Vector2(100, 50));
  EXPECT_FALSE(field.isFocused());
  Type("x");
  EXPECT_EQ(field.text(), "");
}

}  // namespace

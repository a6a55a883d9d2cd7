// Text entry through the input field: typing at the caret, the character
// limit, commit and revert keys, navigation held back while editing, and the
// selecting keystroke kept out of the text.

#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace eng;

// Selects a target from inside the frame's Update, before the event system runs.
struct SelectInUpdate : Behaviour {
  // Cleared by the Update that uses it, so one assignment makes one selection and the target is
  // not selected again every frame.
  Selectable* target = nullptr;
  void Update() override {
    if (target) target->Select();
    target = nullptr;
  }
};

// Builds a canvas with a button above an input field, and an event system to drive them. A test
// queues input on the scripted device, runs engine.Frame() to have it handled, then looks at the
// field and at the strings its two events recorded.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* c = GameObject::CreateWithTransform<RectTransform>("Canvas");
    c->AddComponent<CanvasScaler>();
    canvas = c->AddComponent<Canvas>();
    c->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    events = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    selector = es->AddComponent<SelectInUpdate>();

    // Placed 300 units above the field to give the up arrow somewhere to go; whether the selection
    // gets here shows if navigation is held back.
    button = MakeRect("button", {0, 300})->GetGameObject()->AddComponent<Button>();
    RectTransform* frt = MakeRect("field", {0, 0});
    field = frt->GetGameObject()->AddComponent<InputField>();
    RectTransform* lrt = MakeRect("label", {0, 0}, frt, false);
    // Comes after MakeRect because it replaces the fixed size and position set there.
    lrt->StretchToParent(10, 0, 10, 0);
    label = lrt->GetGameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
  }

  RectTransform* MakeRect(const char* name, Vec2 pos, Transform* parent = nullptr, bool image = true) {
    GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetParent(parent ? parent : canvas->GetTransform(), false);
    rt->SetSizeDelta({600, 100});
    rt->SetAnchoredPosition(pos);
    if (image) go->AddComponent<Image>();
    return rt;
  }

  void Tap(Vec2 anchored) {
    // A canvas unit is half a pixel in the 540 x 960 window, so {0, 0} is its centre (270, 480)
    // and the button at {0, 300} would be touched at (270, 630). Press and release get a frame
    // each.
    const int f = input.TouchDown({270 + anchored.x * 0.5f, 480 + anchored.y * 0.5f});
    engine.Frame();
    input.TouchUp(f);
    engine.Frame();
  }

  // Before the engine: the field still reports its end of edit at shutdown.
  std::vector<std::string> changes, ends;
  // Members are destroyed in reverse order of declaration, so an onEndEdit sent while the engine
  // shuts down still finds both vectors alive.
  EngineTestScope engine;
  ScriptedInput input{540, 960};
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  SelectInUpdate* selector = nullptr;
  Button* button = nullptr;
  InputField* field = nullptr;
  Text* label = nullptr;
};

TEST_F(InputFieldTest, TypingEditingAndCommit) {
  field->SetCharacterLimit(5);
  engine.Frame();
  const int f = input.TouchDown({270, 480});
  input.TypeText("x");  // the frame that selects the field
  engine.Frame();
  input.TouchUp(f);
  engine.Frame();
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "");

  input.TypeText("Ab名");
  engine.Frame();
  EXPECT_EQ(field->GetText(), "Ab名");
  EXPECT_EQ(label->GetText(), "Ab名");
  // Three characters typed in one frame make one change event, not three.
  EXPECT_EQ(changes, (std::vector<std::string>{"Ab名"}));
  // Three of the five places are taken, so 前 and x go in and yz is dropped. Characters are
  // counted, not bytes: the result is nine bytes long in UTF-8.
  input.TypeText("前xyz");
  engine.Frame();
  EXPECT_EQ(field->GetText(), "Ab名前x") << "cut at five characters";

  // The caret moves from 5 to 4, so Backspace removes 前 and leaves it at 3.
  input.PressKey(KeyCode::LeftArrow);
  engine.Frame();
  input.ReleaseKey(KeyCode::LeftArrow);
  input.PressKey(KeyCode::Backspace);
  engine.Frame();
  input.ReleaseKey(KeyCode::Backspace);
  engine.Frame();
  EXPECT_EQ(field->GetText(), "Ab名x");
  EXPECT_EQ(field->GetCaretPosition(), 3);
  EXPECT_EQ(events->currentSelectedGameObject(), field->GetGameObject()) << "Backspace is no cancel while editing";

  input.PressKey(KeyCode::UpArrow);
  engine.Frame();
  input.ReleaseKey(KeyCode::UpArrow);
  EXPECT_EQ(events->currentSelectedGameObject(), field->GetGameObject()) << "no navigation while editing";

  // Return ends the edit but leaves the field selected, which is where the up arrow below starts
  // from. The frame after the release would show an edit that had been opened again.
  input.PressKey(KeyCode::Return);
  engine.Frame();
  input.ReleaseKey(KeyCode::Return);
  engine.Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Ab名x"}));
  EXPECT_TRUE(ends.size() == 1);

  // Not editing any more: the arrows navigate again.
  input.PressKey(KeyCode::UpArrow);
  engine.Frame();
  input.ReleaseKey(KeyCode::UpArrow);
  EXPECT_EQ(events->currentSelectedGameObject(), button->GetGameObject());
}

TEST_F(InputFieldTest, EscapeRevertsAndDeselectEndsTheEdit) {
  field->SetTextWithoutNotify("Reimu");
  EXPECT_TRUE(changes.empty());
  Tap({0, 0});
  ASSERT_TRUE(field->IsFocused());
  // End and the text arrive in the same frame, and the text must still land after the last
  // character.
  input.PressKey(KeyCode::End);
  input.TypeText("!!");
  engine.Frame();
  input.ReleaseKey(KeyCode::End);
  EXPECT_EQ(field->GetText(), "Reimu!!");
  input.PressKey(KeyCode::Escape);
  engine.Frame();
  input.ReleaseKey(KeyCode::Escape);
  // Reverting ends the edit as well, so onEndEdit fires, with the restored text and not the typed
  // one.
  EXPECT_EQ(field->GetText(), "Reimu");
  EXPECT_EQ(ends, (std::vector<std::string>{"Reimu"}));
  EXPECT_EQ(events->currentSelectedGameObject(), field->GetGameObject()) << "the Escape that reverts is no cancel";

  // The field is still selected, so the edit is opened again directly. Selecting the button ends
  // it at once, with no frame in between, and the screen keyboard must be gone too.
  field->ActivateInputField();
  events->SetSelectedGameObject(button->GetGameObject());
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ScreenKeyboard::IsVisible());
  EXPECT_EQ(ScreenKeyboard::GetHeight(), 0.0f);
}

TEST_F(InputFieldTest, KeysOfTheSelectingFrameAreNotTyped) {
  engine.Frame();
  // The selection is made in Update, so the field is already focused when the event system comes
  // to this frame's q and Return.
  selector->target = field;
  input.TypeText("q");
  input.PressKey(KeyCode::Return);
  engine.Frame();
  input.ReleaseKey(KeyCode::Return);
  EXPECT_TRUE(field->IsFocused()) << "the Return of the selecting frame does not end the edit";
  EXPECT_EQ(field->GetText(), "");
  input.TypeText("r");
  engine.Frame();
  EXPECT_EQ(field->GetText(), "r");
}

TEST_F(InputFieldTest, AKeyHeldSinceBeforeTheEditTypesNothingUntilItIsLetGo) {
  engine.Frame();
  input.PressKey(KeyCode::Z);  // held down from play, repeating
  engine.Frame();
  selector->target = field;
  engine.Frame();
  ASSERT_TRUE(field->IsFocused());
  // The text stands for key repeat: Z has been down since before the selection, and no new press
  // happens here.
  for (int i = 0; i < 3; ++i) {
    input.TypeText("z");
    engine.Frame();
  }
  EXPECT_EQ(field->GetText(), "");
  input.ReleaseKey(KeyCode::Z);
  // The release is handled in a frame of its own, before the text that is meant to count.
  engine.Frame();
  input.TypeText("z");
  engine.Frame();
  EXPECT_EQ(field->GetText(), "z") << "once let go, the same key types";
}

TEST_F(InputFieldTest, ControlCharactersAndLimitOnSetText) {
  field->SetCharacterLimit(3);
  // Control characters go before the cut, so abcdef becomes abc. Cutting to three first would keep
  // the line break and leave only ab.
  field->SetText("a\nb\tcdef");
  EXPECT_EQ(field->GetText(), "abc");
  EXPECT_EQ(changes, (std::vector<std::string>{"abc"}));
  field->SetText("abc");
  EXPECT_EQ(changes.size(), 1u) << "the same text is no change";
}

}  // namespace

// UI built from a template document: rect fields land after parenting,
// references between controls resolve, text settings apply, and the result
// answers to input like a UI built in code.

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace eng;

// An id names an object or a component, and a $ref may point to one that comes later in the
// document: the event system refers to 10 and the button to 20 before either appears. Id 21 is an
// object, while textComponent wants its Text, so the reference has to resolve to the component on
// that object.
const char* kMenu = R"({
  "root": {
    "name": "Canvas", "transform": {"type": "RectTransform"},
    "components": [
      {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
      {"type": "Canvas", "fields": {"sortingOrder": 3}},
      {"type": "GraphicRaycaster"}
    ],
    "children": [
      {"name": "EventSystem", "components": [
        {"type": "EventSystem", "fields": {"firstSelected": {"$ref": 10}}},
        {"type": "StandaloneInputModule"}]},
      {"name": "btn_gamestart", "id": 10,
       "transform": {"type": "RectTransform", "fields": {
         "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "sizeDelta": [500, 120], "anchoredPosition": [0, -100]}},
       "components": [
         {"type": "Image", "id": 11, "fields": {"color": [1, 0.5, 0, 1]}},
         {"type": "Button", "fields": {"targetGraphic": {"$ref": 11},
           "navigation": {"mode": 4, "selectOnDown": {"$ref": 20}},
           "colors": {"fadeDuration": 0}}}],
       "children": [
         {"name": "label", "transform": {"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          "components": [{"type": "Text", "fields": {"text": "Start", "fontSize": 40,
            "alignment": 4, "color": [0, 0, 0, 1], "raycastTarget": false}}]}]},
      {"name": "name_field", "id": 20,
       "transform": {"type": "RectTransform", "fields": {"sizeDelta": [600, 100], "anchoredPosition": [0, -400]}},
       "components": [
         {"type": "Image"},
         {"type": "InputField", "fields": {"textComponent": {"$ref": 21}, "characterLimit": 8, "text": "Taro"}}],
       "children": [
         {"name": "text", "id": 21, "transform": {"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]}},
          "components": [{"type": "Text"}]}]}
    ]
  }
})";

// Checks the instantiated tree before a frame has run, so the rectangles, references and texts
// must be right straight after Instantiate. Frames are stepped afterwards, for the selection and
// the key press.
TEST(UITemplateTest, MenuFromDataLaysOutAndNavigates) {
  EngineTestScope engine;
  ScriptedInput input(540, 960);
  std::string error;
  auto tpl = ObjectTemplate::FromJson(Json::parse(kMenu), "test/menu", &error);
  // Stops here on a bad document, because the template is dereferenced next; the parser's message
  // goes into the failure text.
  ASSERT_TRUE(tpl) << error;
  GameObject* root = tpl->Instantiate();
  ASSERT_TRUE(root);
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->sortingOrder, 3);

  Transform* btnT = root->GetTransform()->Find("btn_gamestart");
  ASSERT_TRUE(btnT);
  auto* btnRt = dynamic_cast<RectTransform*>(btnT);
  ASSERT_TRUE(btnRt);
  // Hangs from the top edge of the 1080 x 1920 canvas, 100 units down.
  const auto corners = btnRt->GetWorldCorners();
  // Taken back into the canvas's own space, so the canvas scale drops out. The origin is the
  // centre, which puts the top edge at 960. The pivot y of 1 makes the position apply to the
  // button's upper edge, hence 860; a centred pivot would give 920 with the height of 120.
  const Vec3 top = root->GetTransform()->InverseTransformPoint(corners[1]);
  EXPECT_NEAR(top.y, 960 - 100, 1e-3f);
  // Both anchors share x 0.5, so sizeDelta is the width itself.
  EXPECT_NEAR(btnRt->GetRect().width, 500, 1e-3f);

  auto* label = btnT->Find("label")->GetGameObject()->GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "Start");
  EXPECT_FLOAT_EQ(label->Settings().fontSize, 40);
  EXPECT_EQ(label->Settings().alignment, TextAnchor::MiddleCenter);
  // Here the anchors span 0 to 1 with a zero sizeDelta, so the width is the button's own 500.
  EXPECT_FLOAT_EQ(label->GetRectTransform()->GetRect().width, 500) << "stretched over the button";
  label->Layout();
  EXPECT_EQ(label->Settings().color, Color(0, 0, 0, 1)) << "the template colour is the text colour";

  auto* button = btnT->GetGameObject()->GetComponent<Button>();
  EXPECT_EQ(button->GetTargetGraphic(), btnT->GetGameObject()->GetComponent<Image>());
  auto* field = root->GetTransform()->Find("name_field")->GetGameObject()->GetComponent<InputField>();
  EXPECT_EQ(field->GetText(), "Taro");
  // The Text in the document has no text of its own, so this value must have come through the
  // field's reference. Four characters are within the limit of 8 and nothing is cut.
  EXPECT_EQ(field->GetTextComponent()->GetText(), "Taro");
  EXPECT_EQ(field->GetCharacterLimit(), 8);

  // The event system needs to run before it can take up firstSelected.
  engine.Frames(2);
  EventSystem* es = EventSystem::current();
  ASSERT_TRUE(es);
  EXPECT_EQ(es->currentSelectedGameObject(), btnT->GetGameObject()) << "the first selected from data";
  // The button's navigation names id 20 for down, so the move follows the data and not the
  // position of the controls.
  input.PressKey(KeyCode::DownArrow);
  engine.Frame();
  EXPECT_EQ(es->currentSelectedGameObject(), field->GetGameObject()) << "explicit neighbour from data";
  // Reaching the field by key must start editing too, not just mark it as selected.
  EXPECT_TRUE(field->IsFocused());
}

}  // namespace

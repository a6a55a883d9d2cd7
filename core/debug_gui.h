#pragma once
// The immediate-mode GUI (Dear ImGui) under the debug overlays: one context,
// the game's font cut to the glyphs the overlay needs, and one frame per
// rendered frame built after the UI pass. Clients draw in that frame; with
// GL it is drawn over everything, headless it is built but not drawn, and
// what it showed stays readable (LastFrameItems), so tests can find and press
// its buttons. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"

struct ImGuiContext;

namespace qv {

// The GUI's coordinate frame on screen: a 720 x 1280 reference scaled to fit
// the screen and centred along the other axis.
struct GuiTransform {
  float scale = 1.0f;
  eng::Vec2 offset{0.0f};  // screen pixels from the top-left
};

class GuiScaler {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;
  static GuiTransform For(float screenWidth, float screenHeight);
  // Applies the scaled transformation to the frame being built, keeping the
  // one it replaces for EndScaledGui.
  static void BeginScaledGui();
  static void EndScaledGui();
  static GuiTransform Current();
};

// One widget of the last frame, in GUI units.
struct GuiItem {
  std::string label;
  eng::Vec2 min{0.0f}, max{0.0f};
  eng::Color color = eng::Color::White();
  eng::Vec2 Centre() const { return (min + max) * 0.5f; }
};

class DebugGui {
 public:
  using Client = std::function<void()>;

  // Clients draw, in the order added, inside every GUI frame.
  static int AddClient(Client client);
  static void RemoveClient(int id);

  // Widgets that record what they drew.
  static bool Button(std::string_view label, eng::Vec2 size = {0, 0}, float brightness = 1.0f);
  static void Label(std::string_view text, eng::Color color = eng::Color::White());
  static void Heading(std::string_view text);
  // Shows whether `on`; pressing flips it. True when pressed.
  static bool Toggle(std::string_view label, bool* on);

  // Records something drawn without the widgets above.
  static void RecordItem(std::string_view label, eng::Vec2 min, eng::Vec2 max, eng::Color color);

  static const std::vector<GuiItem>& LastFrameItems();
  // The first item of the last frame whose label starts with the text.
  static const GuiItem* FindItem(std::string_view labelStart);

  // Tests: the pointer in GUI units, pressed or not, in place of the mouse.
  static void InjectPointer(eng::Vec2 guiPosition, bool down);
  static void StopInjecting();

  // The glyphs every overlay label needs, so the font holds them.
  static void AddGlyphText(std::string_view text);

  static bool IsDrawnWithGl();
  static ImGuiContext* Context();
};

}  // namespace qv

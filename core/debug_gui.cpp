/*
 * Runs Dear ImGui inside a renderer pass that the first AddClient call registers. On each pass
 * RunFrame makes the context and font if needed, feeds the pointer, calls the clients and, with
 * the GL backend, draws the result. Everything shares the one State behind S(). Widgets append to
 * its building list, which replaces the last list once the frame is done, so lookups see a
 * finished frame. Widget calls belong inside a client, where an ImGui frame is open.
 */
#include "core/debug_gui.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/utf8.h"

namespace qv {

namespace {

struct State {
  ImGuiContext* context = nullptr;
  bool glReady = false;
  bool fontBuilt = false;
  // 0 means that no pass has been registered.
  int passId = 0;
  int nextClient = 0;
  // Keys only rise, so walking the map visits clients in the order they were added.
  std::map<int, DebugGui::Client> clients;
  std::vector<GuiItem> building, last;
  std::optional<std::pair<eng::Vec2, bool>> injected;
  std::set<std::uint32_t> glyphs;
  GuiTransform transform, saved;
  bool shutdownHooked = false;
};

State& S() {
  static State* s = new State;  // outlives static teardown
  return *s;
}

// The game's own face: Latin and CJK in one file.
std::filesystem::path FontFile() { return eng::Resources::Root() / "Fonts" / "wqy-microhei.ttc"; }

// Rebuilds the atlas from the default ranges plus the collected glyphs. It needs a current
// context.
void BuildFont(State& s) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  for (std::uint32_t c : s.glyphs)
    if (c <= 0xFFFF) builder.AddChar(static_cast<ImWchar>(c));
  static ImVector<ImWchar> ranges;  // the atlas reads them when it builds
  ranges.clear();
  builder.BuildRanges(&ranges);
  const auto file = FontFile();
  ImFont* font = nullptr;
  // With an error code, exists reports a failure as false and doesn't throw.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    font = io.Fonts->AddFontFromFileTTF(file.string().c_str(), 18.0f, &cfg, ranges.Data);
  }
  // Covers both a missing file and one that ImGui could not load.
  if (!font) {
    eng::Log::Warn("DebugGui: font {0} not found; the built-in one has no Chinese", file.string());
    io.Fonts->AddFontDefault();
  }
  io.Fonts->Build();
  s.fontBuilt = true;
}

// Clients and glyphs are kept, so a later frame can make a new context and carry on with them.
void Shutdown() {
  State& s = S();
  if (!s.context) return;
  ImGui::SetCurrentContext(s.context);
  // The backend keeps its data in the context, so it has to go first.
  if (s.glReady) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(s.context);
  s.context = nullptr;
  s.glReady = false;
  s.fontBuilt = false;
  s.passId = 0;
  s.last.clear();
  s.building.clear();
  s.injected.reset();
}

// The shutdown hook is added once, even if the context is later made again.
void EnsureContext(State& s) {
  if (!s.shutdownHooked) {
    s.shutdownHooked = true;
    eng::FrameHooks::Add(eng::FramePhase::Shutdown, [] { Shutdown(); });
  }
  if (s.context) return;
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window places are not stored
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // A new context starts with an empty atlas, so any earlier build no longer counts.
  s.fontBuilt = false;
}

void FeedInput(State& s, const GuiTransform& t, float screenH) {
  ImGuiIO& io = ImGui::GetIO();
  // Injected positions are already in GUI units and skip the conversion below.
  if (s.injected) {
    io.MousePos = ImVec2(s.injected->first.x, s.injected->first.y);
    io.MouseDown[0] = s.injected->second;
    return;
  }
  // Engine positions are pixels from the bottom-left.
  const eng::Vec2 p = eng::Input::MousePosition();
  const eng::Vec2 top(p.x, screenH - p.y);
  // On a 1080 x 1920 screen the scale is 1.5 with no offset, so the pixel (540, 960) becomes (360,
  // 640).
  const eng::Vec2 gui = (top - t.offset) / t.scale;
  io.MousePos = ImVec2(gui.x, gui.y);
  io.MouseDown[0] = eng::Input::GetMouseButton(eng::kMouseLeft);
}

void RunFrame(eng::Renderer& r) {
  State& s = S();
  // Without clients no context is made, and the items of the last built frame stay readable.
  if (s.clients.empty()) return;
  eng::Platform* p = eng::Engine::GetPlatform();
  if (!p) return;
  EnsureContext(s);
  ImGui::SetCurrentContext(s.context);
  if (!s.fontBuilt) BuildFont(s);
  const bool gl = std::string_view(r.Backend().Name()) == "gl";
  // A failed start leaves glReady false, so it is tried again on the next frame.
  if (gl && !s.glReady) {
    s.glReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (s.glReady) ImGui_ImplOpenGL3_CreateDeviceObjects();
  }
  if (s.glReady) ImGui_ImplOpenGL3_NewFrame();

  // The frame's pixels: the overlay draws into the frame like the UI.
  const float w = static_cast<float>(std::max(eng::Application::ScreenWidth(), 1));
  // The minimum of 1 keeps GuiScaler::For from dividing by zero.
  const float h = static_cast<float>(std::max(eng::Application::ScreenHeight(), 1));
  s.transform = GuiScaler::For(w, h);
  ImGuiIO& io = ImGui::GetIO();
  // The whole screen in GUI units, so it is larger than the reference along the centred axis: 1920
  // x 1080 gives about 2276 x 1280.
  io.DisplaySize = ImVec2(w / s.transform.scale, h / s.transform.scale);
  // ImGui requires a positive time step after its first frame.
  io.DeltaTime = std::max(eng::Time::UnscaledDeltaTime(), 1.0f / 1000.0f);
  FeedInput(s, s.transform, h);

  s.building.clear();
  ImGui::NewFrame();
  // Because of the copy, a client removed by an earlier one still runs this frame, and one added
  // now first runs in the next.
  const auto clients = s.clients;  // a client may remove itself
  for (const auto& [id, fn] : clients) fn();
  ImGui::Render();
  s.last = std::move(s.building);
  s.building.clear();

  if (!s.glReady) return;  // headless: built, not drawn
  ImDrawData* dd = ImGui::GetDrawData();
  // The negative origin moves GUI point (0, 0) to the offset. At 1920 x 1080 the offset is 656.25
  // pixels and the scale 0.84375, so the view starts at about -778.
  dd->DisplayPos = ImVec2(-s.transform.offset.x / s.transform.scale, -s.transform.offset.y / s.transform.scale);
  dd->DisplaySize = ImVec2(w / s.transform.scale, h / s.transform.scale);
  // Turns GUI units back into pixels for the viewport and the clip rectangles.
  dd->FramebufferScale = ImVec2(s.transform.scale, s.transform.scale);
  ImGui_ImplOpenGL3_RenderDrawData(dd);
}

// Reads the rectangle of the latest ImGui item, so it must come straight after the widget it
// describes.
void Record(std::string_view label, eng::Color color = eng::Color::White()) {
  const ImVec2 mn = ImGui::GetItemRectMin(), mx = ImGui::GetItemRectMax();
  S().building.push_back(GuiItem{std::string(label), {mn.x, mn.y}, {mx.x, mx.y}, color});
}

std::string Visible(std::string_view label) {
  // "##" hides an id suffix, as ImGui does.
  const auto hash = label.find("##");
  // "Close##3" is recorded as "Close", while ImGui still gets the full label for its id.
  return std::string(hash == std::string_view::npos ? label : label.substr(0, hash));
}

}  // namespace

// ---- GuiScaler ----

GuiTransform GuiScaler::For(float width, float height) {
  GuiTransform t;
  // A screen narrower than the reference fits by width and centres vertically: 1080 x 2400 gives
  // scale 1.5 and (2400 - 1920) / 2 = 240 pixels above.
  if (width / height < kReferenceWidth / kReferenceHeight) {
    t.scale = width / kReferenceWidth;
    t.offset = {0.0f, (height - kReferenceHeight * t.scale) * 0.5f};
  } else {
    t.scale = height / kReferenceHeight;
    t.offset = {(width - kReferenceWidth * t.scale) * 0.5f, 0.0f};
  }
  return t;
}

void GuiScaler::BeginScaledGui() {
  State& s = S();
  // There is a single saved slot, so Begin and End pairs must not be nested.
  s.saved = s.transform;
  if (eng::Engine::GetPlatform())
    s.transform = For(static_cast<float>(std::max(eng::Application::ScreenWidth(), 1)),
                      static_cast<float>(std::max(eng::Application::ScreenHeight(), 1)));
}

void GuiScaler::EndScaledGui() { S().transform = S().saved; }

GuiTransform GuiScaler::Current() { return S().transform; }

// ---- DebugGui ----

int DebugGui::AddClient(Client client) {
  State& s = S();
  if (!s.passId) {
    // The UI pass first, so the overlay lands on top of it.
    s.passId = eng::Renderer::Instance().AddPostCameraPass([](eng::Renderer& r) { RunFrame(r); });
  }
  // Ids start at 1 and are not reused.
  const int id = ++s.nextClient;
  s.clients.emplace(id, std::move(client));
  return id;
}

// An unknown id does nothing. The pass stays registered after the last client goes.
void DebugGui::RemoveClient(int id) { S().clients.erase(id); }

bool DebugGui::Button(std::string_view label, eng::Vec2 size, float brightness) {
  // A string_view need not end in a null, which ImGui's label needs.
  const std::string text(label);
  if (brightness < 1.0f) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * brightness);
  const bool pressed = ImGui::Button(text.c_str(), ImVec2(size.x, size.y));
  if (brightness < 1.0f) ImGui::PopStyleVar();
  Record(Visible(label), eng::Color(1, 1, 1, brightness));
  return pressed;
}

void DebugGui::Label(std::string_view text, eng::Color color) {
  const std::string t(text);
  // The "%s" keeps percent signs in the text from being read as format codes.
  ImGui::TextColored(ImVec4(color.r, color.g, color.b, color.a), "%s", t.c_str());
  Record(text, color);
}

void DebugGui::Heading(std::string_view text) {
  ImGui::TextUnformatted(std::string(text).c_str());
  // Recorded before the separator, which would otherwise be the latest item.
  Record(text);
  ImGui::Separator();
}

bool DebugGui::Toggle(std::string_view label, bool* on) {
  const std::string text(label);
  // Checkbox may flip the value, so the old one is kept to pair the push with the pop. The
  // recorded colour therefore shows the state before the press.
  const bool wasOn = *on;
  // Full brightness when on, half when off.
  if (!wasOn) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f);
  const bool pressed = ImGui::Checkbox(text.c_str(), on);
  if (!wasOn) ImGui::PopStyleVar();
  Record(Visible(label), eng::Color(1, 1, 1, wasOn ? 1.0f : 0.5f));
  return pressed;
}

void DebugGui::RecordItem(std::string_view label, eng::Vec2 min, eng::Vec2 max, eng::Color color) {
  S().building.push_back(GuiItem{std::string(label), min, max, color});
}

const std::vector<GuiItem>& DebugGui::LastFrameItems() { return S().last; }

// The pointer refers into the last frame's list and is valid only until that list is replaced.
const GuiItem* DebugGui::FindItem(std::string_view labelStart) {
  for (const auto& item : S().last)
    if (item.label.compare(0, labelStart.size(), labelStart) == 0) return &item;
  return nullptr;
}

// Stays in force on every frame until StopInjecting or shutdown.
void DebugGui::InjectPointer(eng::Vec2 guiPosition, bool down) { S().injected = std::make_pair(guiPosition, down); }
void DebugGui::StopInjecting() { S().injected.reset(); }

void DebugGui::AddGlyphText(std::string_view text) {
  State& s = S();
  const std::size_t before = s.glyphs.size();
  for (std::uint32_t c : eng::Utf8::Decode(text)) s.glyphs.insert(c);
  if (s.glyphs.size() != before) s.fontBuilt = false;  // rebuilt before the next frame
}

bool DebugGui::IsDrawnWithGl() { return S().glReady; }
ImGuiContext* DebugGui::Context() { return S().context; }

}  // namespace qv

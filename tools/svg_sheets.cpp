// Renders the SVG art with rsvg-convert and packs it into sprite sheets.
//
//   tool_svg_sheets [assets folder]   (default: <source>/assets)
//
// art/svg/sheets.json lists the sheets that belong to no stage, and a stage's
// own art is listed in stages/<stage>/content/sheets.json beside it: for each
// sheet a path under Sprites/, a width, the pixels per unit of its sprites, and
// the sprites. A sprite names its SVG file (relative to art/svg, or to the
// stage's content/art/), its pixel size and pivot, and may hide
// elements by id (poses and faces live as groups in one drawing), add CSS
// (recoloured variants, a turned part), wrap the
// drawing in an SVG transform (leaning frames) and show only a part of it
// (its own viewBox; several small sprites share one drawing). rsvg-convert draws the
// same bytes for the same input, so the sheets are reproducible.

#include <unistd.h>

#include <sstream>

#include "tools/art_kit.h"

namespace {

using namespace art;
namespace fs = std::filesystem;
using json = nlohmann::json;

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The drawing inside the root element and the root's viewBox.
struct Drawing {
  std::string viewBox, body;
};

bool Split(const std::string& svg, Drawing& d) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string::npos) return false;
  const std::size_t openEnd = svg.find('>', open);
  const std::size_t close = svg.rfind("</svg>");
  if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) return false;
  const std::string tag = svg.substr(open, openEnd - open);
  const std::size_t vb = tag.find("viewBox=\"");
  if (vb == std::string::npos) return false;
  const std::size_t vbEnd = tag.find('"', vb + 9);
  d.viewBox = tag.substr(vb + 9, vbEnd - vb - 9);
  d.body = svg.substr(openEnd + 1, close - openEnd - 1);
  return true;
}

std::string Wrap(const Drawing& d, int w, int h, const json& sprite) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                    std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"" +
                    sprite.value("viewBox", d.viewBox) + "\">";
  std::string css = sprite.value("css", std::string());
  if (sprite.contains("hide") && !sprite["hide"].empty()) {
    for (std::size_t i = 0; i < sprite["hide"].size(); ++i)
      css += (i ? ",#" : "#") + sprite["hide"][i].get<std::string>();
    css += "{display:none}";
  }
  if (!css.empty()) out += "<style>" + css + "</style>";
  out += "<g transform=\"" + sprite.value("transform", std::string()) + "\">" + d.body + "</g></svg>";
  return out;
}

}  // namespace

// One list of sheets and the folder its SVG paths are relative to.
struct Manifest {
  fs::path file, art;
};

std::vector<Manifest> Manifests() {
  std::vector<Manifest> out{
      {fs::path(QV_SOURCE_DIR) / "art" / "svg" / "sheets.json", fs::path(QV_SOURCE_DIR) / "art" / "svg"}};
  for (const fs::path& f : StageFiles("sheets.json")) out.push_back({f, f.parent_path() / "art"});
  return out;
}

int main(int argc, char** argv) {
  const fs::path assets = AssetsFolder(argc, argv);
  const fs::path tmp = fs::temp_directory_path() / ("qv_svg_" + std::to_string(getpid()));
  fs::create_directories(tmp);
  int status = 0;
  for (const Manifest& m : Manifests()) {
    const std::string where = fs::relative(m.file, QV_SOURCE_DIR).string();
    json manifest;
    try {
      manifest = json::parse(ReadText(m.file));
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "tool_svg_sheets: %s: %s\n", where.c_str(), ex.what());
      status = 1;
      continue;
    }
    const fs::path& source = m.art;
    for (const json& sheet : manifest["sheets"]) {
      const std::string path = sheet["sheet"];
      const float ppu = sheet.value("pixelsPerUnit", 1.0f);
      std::vector<Entry> entries;
      for (const json& s : sheet["sprites"]) {
        const std::string name = s["name"];
        const int w = s["size"][0], h = s["size"][1];
        Drawing d;
        if (!Split(ReadText(source / s["svg"].get<std::string>()), d)) {
          std::fprintf(stderr, "tool_svg_sheets: %s: %s is not an SVG with a viewBox\n", name.c_str(),
                       s["svg"].get<std::string>().c_str());
          status = 1;
          continue;
        }
        const fs::path in = tmp / (name + ".svg"), png = tmp / (name + ".png");
        std::ofstream(in, std::ios::binary) << Wrap(d, w, h, s);
        const std::string cmd = "rsvg-convert -w " + std::to_string(w) + " -h " + std::to_string(h) + " -o '" +
                                png.string() + "' '" + in.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
          std::fprintf(stderr, "tool_svg_sheets: rsvg-convert failed for %s\n", name.c_str());
          status = 1;
          continue;
        }
        int pw = 0, ph = 0;
        std::vector<std::uint8_t> px = ReadPng(png, pw, ph);
        if (px.empty() || pw != w || ph != h) {
          std::fprintf(stderr, "tool_svg_sheets: %s did not render at %dx%d\n", name.c_str(), w, h);
          status = 1;
          continue;
        }
        Entry e{name, w, h, nullptr};
        e.pivotX = s.contains("pivot") ? s["pivot"][0].get<float>() : 0.5f;
        e.pivotY = s.contains("pivot") ? s["pivot"][1].get<float>() : 0.5f;
        if (ppu != 1.0f) e.pixelsPerUnit = ppu;
        e.pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(px));
        entries.push_back(std::move(e));
      }
      const fs::path file = assets / "Sprites" / path;
      if (!WriteSheet(file.parent_path(), file.filename().string(), std::move(entries), sheet.value("width", 1024)))
        status = 1;
    }
  }
  std::error_code ec;
  fs::remove_all(tmp, ec);
  return status;
}

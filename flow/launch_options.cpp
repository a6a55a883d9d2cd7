/*
 * Reads argv through CLI11 into a LaunchOptions. Each flag is bound to a field of a local copy, or
 * to a local variable where the text needs translating. The parse fills them and runs the range,
 * name and path checks. A second pass then turns the window pair, the character names and the
 * extra and fight flags into their final fields. The caller's struct is assigned only at the end,
 * so a help request or an error leaves it as it was.
 */
#include "flow/launch_options.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace qv {

namespace {

// Serves both as the list of accepted names and as the lookup after the parse, so a name that
// passed the check is always found by at(). A new character needs an entry here to be selectable.
const std::map<std::string, PlayerCharacter>& CharacterNames() {
  static const std::map<std::string, PlayerCharacter> names = {{"Velda", PlayerCharacter::Velda},
                                                               {"Taskel", PlayerCharacter::Taskel},
                                                               {"Pirell", PlayerCharacter::Pirell},
                                                               {"Wenla", PlayerCharacter::Wenla}};
  return names;
}

// The file may be new, but its folder must already be there: nothing is made
// on the way to it.
CLI::Validator ExistingFolderOf() {
  // A CLI11 validator accepts by returning an empty string; returned text becomes the complaint.
  return CLI::Validator(
      [](std::string& path) -> std::string {
        if (path.empty()) return "empty path";
        const std::filesystem::path p(path);
        // A bare name has no parent path: "shot.png" checks ".", while "out/shot.png" checks
        // "out".
        const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
        // With an error code, is_directory returns false instead of throwing, so an unreadable
        // folder is reported as "no folder".
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) return "no folder " + folder.string();
        if (std::filesystem::is_directory(p, ec)) return path + " is a folder";
        return {};
      },
      "");
}

// CLI11 may end its message with a newline; the complaint is one line.
std::string OneLine(std::string s) {
  // Inner breaks become spaces and trailing ones go: "a\nb\n" becomes "a b".
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

LaunchParse ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out) {
  LaunchOptions o;
  CLI::App app{"Quorvane: a vertically scrolling shooter. Without a preview the game boots to the title.", "quorvane"};
  app.get_formatter()->column_width(34);
  // Both ends of the range are inclusive, and lo and hi must have the same type, hence 1L or 0L
  // beside kMaxFrames. That limit is 41,472,000, so it also fits the int fields checked against
  // it. The field is held by reference until the parse, so it must outlive this helper call.
  auto number = [&app](const char* flag, auto& field, const char* what, auto lo, auto hi) {
    return app.add_option(flag, field, what)->type_name("N")->check(CLI::Range(lo, hi));
  };
  auto character = [&app](const char* flag, std::string& field, const char* what) {
    return app.add_option(flag, field, what)->type_name("NAME")->check(CLI::IsMember(CharacterNames()));
  };

  app.add_flag("--headless", o.headless, "Run without a window or audio device");
  CLI::Option* frames =
      number("--frames", o.frames, "Run N frames, then exit (default: until closed)", 1L, LaunchOptions::kMaxFrames);
  app.add_option("--screenshot", o.screenshot, "Save the last frame drawn to FILE.png (with --frames)")
      ->type_name("FILE")
      ->check(ExistingFolderOf())
      ->needs(frames);
  // The zero pair is only a placeholder; it reaches the options only when --window was given. The
  // range check applies to each of the two numbers.
  std::pair<int, int> window{0, 0};
  CLI::Option* windowOpt = app.add_option("--window", window, "Window size in pixels")
                               ->type_name("W H")
                               ->check(CLI::Range(LaunchOptions::kMinWindowSide, LaunchOptions::kMaxWindowSide));

  app.add_option("--preview-barrage", o.previewBarrage,
                 "Play a barrage profile's root emitters on a bare play field (headless: logs live bullets)")
      ->type_name("PATH");
  number("--preview-erase-at", o.previewEraseAt, "With --preview-barrage: erase its bullets at stage frame N", 0L,
         LaunchOptions::kMaxFrames);
  app.add_option("--preview-stage", o.previewStage, "Play a stage data asset's waves with a plane that does not die")
      ->type_name("PATH");
  // Read as text, checked against the names, and turned into the enum only after the parse.
  std::string previewCharacter;
  CLI::Option* previewCharacterOpt =
      character("--preview-character", previewCharacter, "With --preview-stage: that character's plane, firing");
  number("--preview-power", o.previewPower, "With --preview-character: its power level (default 4)", 1, 4);

  app.add_option("--stage-test", o.stageTest,
                 "The stage-test tools on a stage data asset: its run, placed enemies and info panel")
      ->type_name("PATH");
  number("--stage-test-frame", o.stageTestFrame, "With --stage-test: start the stage at frame N", 0L,
         LaunchOptions::kMaxFrames);

  app.add_flag("--start-run", o.startRun, "Once the title shows, start a Normal run from stage 1");
  std::string startCharacter;
  CLI::Option* startCharacterOpt =
      character("--start-character", startCharacter, "With --start-run: the character (default Velda)");
  number("--start-power", o.startPower, "With --start-run: hold the plane's power at N", 100, 400);
  number("--start-stage", o.startStage, "With --start-run: start the run at stage N", 1, 6);
  bool startExtra = false;
  CLI::Option* startExtraOpt =
      app.add_flag("--start-extra", startExtra, "With --start-run: the Extra stage on its own difficulty instead");
  app.add_flag("--hold-shot", o.holdShot, "With --start-run: keep the plane firing");
  app.add_flag("--invincible", o.invincible, "Misses still cost lives, but the run never ends in a game over");
  bool fight = false, fightSkip = false;
  app.add_flag("--fight-preview", fight, "With --start-run: a stand-in boss with her dialog, bars and banner");
  app.add_flag("--fight-preview-skip", fightSkip, "The same, dialog skipped and the first attack shot down");
  app.add_flag("--keyboard", o.keyboard, "Play with the keyboard scheme instead of the on-screen controls");

  app.add_flag("--debug-overlay", o.debugOverlay, "Frame-rate window (press it for the detail pages) and label");
  number("--debug-page", o.debugPage, "The overlay, opened at page N (0 console .. 5 environment)", 0, 5);
  app.add_flag("--title-preview", o.titlePreview, "The title screen alone, with the touch controls");
  number("--title-step", o.titleStep,
         "With --title-preview: 1 opens the difficulty menu, 2 the character choice, 3 shows the touch controls, "
         "4 the older title set instead",
         0, 4);
  std::string endingCharacter;
  CLI::Option* endingOpt =
      character("--ending-preview", endingCharacter, "That character's ending alone, as a run after stage 6 shows it");
  number("--ending-page", o.endingPage, "With --ending-preview: Z pressed through to page N (from 0)", 0, 99);

  // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end as
  // an error with exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {LaunchParse::Outcome::Help, app.help()};
  } catch (const CLI::ParseError& e) {
    return {LaunchParse::Outcome::Error, OneLine(e.what()) + " (see --help)"};
  }

  // An option tests true when it was on the command line, so without --window both sizes stay
  // empty.
  if (*windowOpt) {
    o.windowWidth = window.first;
    o.windowHeight = window.second;
  }
  if (*previewCharacterOpt) o.previewCharacter = CharacterNames().at(previewCharacter);
  if (*startCharacterOpt) o.startCharacter = CharacterNames().at(startCharacter);
  // Overrides --start-stage when both are given. The value is tested too, since a flag can be
  // passed as --start-extra=false.
  if (*startExtraOpt && startExtra) o.startStage = StageIds::Extra;
  if (*endingOpt) o.endingPreview = CharacterNames().at(endingCharacter);
  // The skip flag wins when both are given.
  o.fightPreview = fightSkip ? 2 : fight ? 1 : 0;
  // The default is -1, so even page 0 switches the overlay on.
  if (o.debugPage >= 0) o.debugOverlay = true;
  out = std::move(o);
  return {};
}

}  // namespace qv

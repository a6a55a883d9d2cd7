#pragma once
// The command line of the game process: every flag, its meaning and its
// range, read in one place. `ParseLaunchOptions` fills a LaunchOptions from
// argv; `--help` asks for the list of flags, and a bad, out-of-range or
// missing value is refused with one line naming the flag. It only reads: the
// caller applies the options (engine config, run set-up, previews).

#include <cstdint>
#include <optional>
#include <string>

#include "stg/game_types.h"

namespace qv {

struct LaunchOptions {
  // Longest headless or timed run accepted: over a week of play at 60 frames a second.
  static constexpr long kMaxFrames = 60L * 60 * 60 * 24 * 8;
  static constexpr int kMinWindowSide = 64;
  static constexpr int kMaxWindowSide = 16384;

  bool headless = false;
  // None: run until the window closes (or for ever headless).
  std::optional<long> frames;
  // The last frame drawn goes there; needs --frames, and its folder must exist.
  std::string screenshot;
  std::optional<int> windowWidth, windowHeight;

  std::string previewBarrage;
  // 0: never.
  int previewEraseAt = 0;
  std::string previewStage;
  std::optional<PlayerCharacter> previewCharacter;
  int previewPower = 4;
  std::string stageTest;
  int stageTestFrame = 0;

  bool startRun = false;
  PlayerCharacter startCharacter = PlayerCharacter::Velda;
  // 0: not held.
  int startPower = 0;
  int startStage = 1;
  bool holdShot = false;
  bool invincible = false;
  // 0: none; 1: the stand-in fight; 2: the same, skipped to its spell card.
  int fightPreview = 0;
  bool keyboard = false;

  bool debugOverlay = false;
  // -1: the overlay opens on no page.
  int debugPage = -1;
  bool titlePreview = false;
  std::optional<PlayerCharacter> endingPreview;
  int endingPage = 0;
  int titleStep = 0;
};

struct LaunchParse {
  enum class Outcome { Run, Help, Error };
  Outcome outcome = Outcome::Run;
  // The help text (Help) or the one-line complaint (Error).
  std::string message;
  // What the process returns when it stops here.
  int ExitCode() const { return outcome == Outcome::Error ? 2 : 0; }
};

LaunchParse ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out);

}  // namespace qv

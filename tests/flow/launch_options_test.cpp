/*
 * Feeds command lines to ParseLaunchOptions and checks its three outcomes, Run, Error and Help,
 * each with its exit code. Accepted lines are judged by the fields they fill, refused ones by the
 * message and by the options staying as they were. Both go through tables whose rows parse into
 * fresh LaunchOptions, so no row depends on another.
 */
#include "flow/launch_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

// Puts a program name in front, since the parser is handed a whole argv with the program as its
// first entry. The pointers borrow from args, which is the function's own copy and is not changed
// after the insert, so they hold until the parser returns.
LaunchParse Parse(std::vector<std::string> args, LaunchOptions& out) {
  args.insert(args.begin(), "quorvane");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(LaunchOptions, GoodValuesReachTheirFields) {
  // The check is a predicate per row because the rows look at different fields. A failure
  // therefore tells only that the row failed; the trace set in the loop tells which command line
  // it was.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const LaunchOptions&)> check;
  };
  // The empty first row fixes the defaults: no frame limit, no run, and -1 for "no debug page".
  // The 400 for --start-power and the kMaxFrames row are limits that still pass; their neighbours
  // 401 and kMaxFrames + 1 stand in the table of refused values.
  const Case cases[] = {
      {{}, [](const LaunchOptions& o) { return !o.headless && !o.frames && !o.startRun && o.debugPage == -1; }},
      {{"--headless", "--frames", "600"}, [](const LaunchOptions& o) { return o.headless && o.frames == 600L; }},
      {{"--frames", "1"}, [](const LaunchOptions& o) { return o.frames == 1L; }},
      {{"--frames", std::to_string(LaunchOptions::kMaxFrames)},
       [](const LaunchOptions& o) { return o.frames == LaunchOptions::kMaxFrames; }},
      {{"--window", "720", "1280"},
       [](const LaunchOptions& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }},
      {{"--start-run", "--start-character", "Wenla", "--start-power", "400", "--hold-shot"},
       [](const LaunchOptions& o) {
         return o.startRun && o.startCharacter == PlayerCharacter::Wenla && o.startPower == 400 && o.holdShot;
       }},
      {{"--preview-stage", "_StageDatas/StageData01_N", "--preview-character", "Pirell", "--preview-power", "1"},
       [](const LaunchOptions& o) {
         return o.previewStage == "_StageDatas/StageData01_N" && o.previewCharacter == PlayerCharacter::Pirell &&
                o.previewPower == 1;
       }},
      {{"--preview-barrage", "Barrages/demo", "--preview-erase-at", "0"},
       [](const LaunchOptions& o) { return o.previewBarrage == "Barrages/demo" && o.previewEraseAt == 0; }},
      {{"--stage-test", "_StageDatas/StageData01_N", "--stage-test-frame", "3000"},
       [](const LaunchOptions& o) { return o.stageTest == "_StageDatas/StageData01_N" && o.stageTestFrame == 3000; }},
      // The detail page brings the overlay with it.
      {{"--debug-page", "5"}, [](const LaunchOptions& o) { return o.debugOverlay && o.debugPage == 5; }},
      {{"--fight-preview"}, [](const LaunchOptions& o) { return o.fightPreview == 1; }},
      {{"--fight-preview", "--fight-preview-skip"}, [](const LaunchOptions& o) { return o.fightPreview == 2; }},
      {{"--title-preview", "--title-step", "3"},
       [](const LaunchOptions& o) { return o.titlePreview && o.titleStep == 3; }},
      {{"--start-run", "--start-extra"},
       [](const LaunchOptions& o) { return o.startRun && o.startStage == StageIds::Extra; }},
      {{"--ending-preview", "Wenla", "--ending-page", "4"},
       [](const LaunchOptions& o) { return o.endingPreview == PlayerCharacter::Wenla && o.endingPage == 4; }},
      {{"--invincible", "--keyboard", "--debug-overlay"},
       [](const LaunchOptions& o) { return o.invincible && o.keyboard && o.debugOverlay && o.debugPage == -1; }},
      {{"--frames", "5", "--screenshot", "shot.png"},
       [](const LaunchOptions& o) { return o.screenshot == "shot.png"; }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    LaunchOptions o;
    const LaunchParse p = Parse(c.args, o);
    // A refused line leaves nothing worth checking in the options, so this stops the test and
    // prints the parser's own message.
    ASSERT_EQ(p.outcome, LaunchParse::Outcome::Run) << p.message;
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_TRUE(c.check(o));
  }
}

TEST(LaunchOptions, BadValuesAreRefusedInOneLineNamingTheFlag) {
  // Two levels of the path do not exist, so the file could be written only if the parser or a
  // later step made folders. Refusing it while parsing reports the mistake before any frame has
  // run.
  const std::string missingFolder =
      (std::filesystem::temp_directory_path() / "qv_no_such_folder" / "deeper" / "shot.png").string();
  struct Case {
    std::vector<std::string> args;
    // The flag the message has to mention. For a flag with a missing value, such as a trailing
    // --frames, it is that flag and not the one before it.
    const char* named;
  } cases[] = {
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", std::to_string(LaunchOptions::kMaxFrames + 1)}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--headless", "--frames"}, "--frames"},
      {{"--window", "720"}, "--window"},
      {{"--window", "0", "960"}, "--window"},
      {{"--window", "540", "100000"}, "--window"},
      {{"--start-power", "401"}, "--start-power"},
      {{"--start-power", "99"}, "--start-power"},
      {{"--preview-power", "5"}, "--preview-power"},
      {{"--debug-page", "6"}, "--debug-page"},
      {{"--title-step", "-2"}, "--title-step"},
      {{"--title-step", "5"}, "--title-step"},
      {{"--ending-preview", "Nobody"}, "--ending-preview"},
      {{"--ending-page", "-1"}, "--ending-page"},
      {{"--start-character", "Nobody"}, "--start-character"},
      {{"--preview-erase-at", "-5"}, "--preview-erase-at"},
      {{"--stage-test-frame", "-1"}, "--stage-test-frame"},
      {{"--screenshot", "shot.png"}, "--screenshot"},  // nothing to take it from without --frames
      {{"--frames", "5", "--screenshot", missingFolder}, "--screenshot"},
      {{"--frames", "5", "--screenshot", std::filesystem::temp_directory_path().string()}, "--screenshot"},
      {{"--no-such-flag"}, "--no-such-flag"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    LaunchOptions o;
    // 123 is given by no row, so finding it afterwards proves that a refused line wrote nothing to
    // startPower, neither the bad value nor a default.
    o.startPower = 123;  // untouched by a refused line
    const LaunchParse p = Parse(c.args, o);
    ASSERT_EQ(p.outcome, LaunchParse::Outcome::Error);
    EXPECT_NE(p.ExitCode(), 0);
    EXPECT_NE(p.message.find(c.named), std::string::npos) << p.message;
    EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
    EXPECT_EQ(o.startPower, 123);
  }
  // Checking a screenshot path must not create its folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "qv_no_such_folder"));
}

// Help is an outcome of its own with exit code 0, so a caller can tell it from both a run and a
// refusal. The text comes back in the same message field that carries errors.
TEST(LaunchOptions, HelpListsEveryFlagAndRunsNothing) {
  LaunchOptions o;
  const LaunchParse p = Parse({"--help"}, o);
  ASSERT_EQ(p.outcome, LaunchParse::Outcome::Help);
  EXPECT_EQ(p.ExitCode(), 0);
  // The list is kept by hand: a flag that is added to the parser is covered here only once it is
  // added to this list too.
  for (const char* flag :
       {"--headless",           "--frames",        "--screenshot",        "--window",         "--preview-barrage",
        "--preview-erase-at",   "--preview-stage", "--preview-character", "--preview-power",  "--start-run",
        "--start-character",    "--start-power",   "--hold-shot",         "--invincible",     "--fight-preview",
        "--fight-preview-skip", "--keyboard",      "--debug-overlay",     "--debug-page",     "--title-preview",
        "--title-step",         "--stage-test",    "--stage-test-frame",  "--ending-preview", "--ending-page",
        "--start-extra"})
    EXPECT_NE(p.message.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace qv

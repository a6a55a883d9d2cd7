// The committed sounds, sound table, music and profiles are what the tools
// make from the voice file and the scores: rendered again into a scratch
// folder, they must match byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/score.h"

namespace {

namespace fs = std::filesystem;

// Initialised in order of declaration, so it must stay above the two paths built from it.
const fs::path kSource = QV_SOURCE_DIR;
const fs::path kAssets = kSource / "assets";
const fs::path kVoices = kSource / "tools/sound/voices.json";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error, so a caller has to check that it exists, as ExpectSameFile does.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Needs a running test, whose name goes into the folder name. Parameterised names hold slashes,
// such as "Tracks/MusicAssets", which would otherwise nest folders; they become
// "Tracks_MusicAssets".
fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // The process id keeps two checkouts testing on one machine apart.
  const fs::path dir = fs::temp_directory_path() / ("qv_tools_" + name + "_" + std::to_string(getpid()));
  // Clears what an earlier run with the same process id may have left, since stale files would be
  // compared and counted too.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The result is 0 only if the shell command succeeded. Just the standard output is dropped, so a
// tool's error text still reaches the test log.
int RunTool(const std::string& cmd) { return std::system((cmd + " > /dev/null").c_str()); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A failed ASSERT leaves only this helper, so the calling test goes on to its next file and to its
// clean-up.
void ExpectSameFile(const fs::path& made, const fs::path& committed) {
  ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
  ASSERT_TRUE(fs::exists(made)) << made << " was not made";
  const std::string a = Read(made), b = Read(committed);
  EXPECT_EQ(a.size(), b.size()) << committed;
  // Compared through a bool because EXPECT_EQ would print both binary files on a mismatch.
  EXPECT_TRUE(a == b) << committed << " differs from what the tool makes now";
}

TEST(SoundAssets, TheSynthesiserMakesTheCommittedSoundsAgain) {
  const fs::path out = Scratch();
  ASSERT_EQ(RunTool(std::string(QV_TOOL_SOUND_SYNTH) + " " + Quote(kVoices) + " " + Quote(out)), 0);
  int count = 0;
  for (const auto& e : fs::directory_iterator(out / "Sound")) {
    ExpectSameFile(e.path(), kAssets / "Sound" / e.path().filename());
    ++count;
  }
  // The loop visits only what was made, so without this count an empty folder would pass. It has
  // to change with the number of sounds.
  EXPECT_EQ(count, 24);
  ExpectSameFile(out / "AssetSet/sound_asset_collection_mobile.json",
                 kAssets / "AssetSet/sound_asset_collection_mobile.json");
  fs::remove_all(out);
}

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. The casts to uint8_t stop a
// negative char from spreading its sign into the higher bytes. The string must reach at least to
// at + 3.
std::uint32_t U32(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

// Sounds that start over every few steps must end before they do.
TEST(SoundAssets, RapidSoundsAreShortAndEverySoundIsMono16Bit) {
  const std::vector<std::string> rapid = {"se_plst00", "se_damage01", "se_tan00a", "se_graze"};
  for (const auto& e : fs::directory_iterator(kAssets / "Sound")) {
    const std::string wav = Read(e.path());
    // The fixed offsets below reach byte 43 of the WAV header, so a shorter file must end the test
    // here.
    ASSERT_GE(wav.size(), 44u) << e.path();
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(static_cast<std::uint8_t>(wav[22]), 1) << e.path() << ": mono";
    EXPECT_EQ(U32(wav, 24), 44100u) << e.path();
    EXPECT_EQ(static_cast<std::uint8_t>(wav[34]), 16) << e.path();
    // Data bytes over two bytes a sample over the rate: 5292 bytes are 2646 samples, which is
    // exactly the 0.060 s limit below.
    const double seconds = U32(wav, 40) / 2.0 / 44100.0;
    const std::string name = e.path().stem().string();
    for (const std::string& r : rapid)
      if (name == r) {
        EXPECT_LE(seconds, 0.060) << name;
      }
  }
}

// Every score: the shared ones in tools/sound/music, each stage's own in
// stages/<stage>/content/music. A track is named after its score file.
std::vector<std::string> Scores() {
  std::vector<std::string> scores;
  auto add = [&](const fs::path& folder) {
    // A stage may have no music folder of its own, and directory_iterator would throw on one that
    // doesn't exist.
    if (!fs::is_directory(folder)) return;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".score") scores.push_back(fs::relative(e.path(), kSource).string());
  };
  add(kSource / "tools/sound/music");
  for (const auto& stage : fs::directory_iterator(kSource / "stages")) add(stage.path() / "content/music");
  // Directory order is unspecified; sorting keeps the order of the generated tests stable.
  std::sort(scores.begin(), scores.end());
  return scores;
}

TEST(MusicScores, EveryCommittedTrackHasItsScore) {
  std::vector<std::string> named;
  for (const std::string& s : Scores()) named.push_back(fs::path(s).stem().string());
  for (const auto& e : fs::directory_iterator(kAssets / "Quorvane (320k+cover)")) {
    const std::string track = e.path().stem().string();
    EXPECT_NE(std::find(named.begin(), named.end(), track), named.end()) << track << " has no score";
  }
}

// Runs once per score, the parameter being its path relative to kSource. This covers the other
// direction from the test above: a score whose track isn't committed fails here.
class MusicAssets : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicAssets, TheRendererMakesTheCommittedTrackAndProfileAgain) {
  const fs::path score = kSource / GetParam();
  const std::string name = score.stem().string();
  const fs::path out = Scratch();
  ASSERT_EQ(RunTool(std::string(QV_TOOL_MUSIC_RENDER) + " " + Quote(kVoices) + " " + Quote(score) + " " + Quote(out)),
            0);
  ExpectSameFile(out / "Quorvane (320k+cover)" / (name + ".ogg"), kAssets / "Quorvane (320k+cover)" / (name + ".ogg"));
  ExpectSameFile(out / "_Configs/_BGMProfiles" / (name + ".json"),
                 kAssets / "_Configs/_BGMProfiles" / (name + ".json"));
  fs::remove_all(out);
}

// A step token's length and accent, however the two are written; a length
// followed by anything else is refused rather than read as a plain note.
TEST(ScoreTokens, AccentsCountOnEitherSideOfTheLengthAndJunkAfterItIsRefused) {
  struct Case {
    const char* token;
    int length;
    double velocity;
  };
  const Case cases[] = {
      {"c5", 1, 0.8},    {"c5!", 1, 1.0},    {"c5'", 1, 0.55},  {"c5*4", 4, 0.8},
      {"c5*4!", 4, 1.0}, {"c5*4'", 4, 0.55}, {"c5!*4", 4, 1.0}, {"c5+e5+g5*3'", 3, 0.55},
  };
  auto parse = [](const std::string& token) {
    // A one-track score where the token is followed by a single rest, so the pattern ends one step
    // after the note.
    return synth::ParseScore("name t\nbpm 150\ntrack lead inst=lead\npat A\nlead " + token + " .\nend\nloop A\n");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const synth::Score sc = parse(c.token);
    const auto& notes = sc.patterns.at("A").notes.at("lead");
    // A chord such as c5+e5+g5 counts as one note too.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].length, c.length);
    EXPECT_DOUBLE_EQ(notes[0].velocity, c.velocity);
    // For c5*4 that is four steps and the rest, five in all.
    EXPECT_EQ(sc.patterns.at("A").steps, c.length + 1);
  }
  for (const char* bad : {"c5*4x", "c5*4!x", "c5*2.5"}) EXPECT_THROW(parse(bad), std::runtime_error) << bad;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicAssets, ::testing::ValuesIn(Scores()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // These names must be unique, so two scores can't share a stem even in
                           // different folders.
                           return fs::path(info.param).stem().string();
                         });

}  // namespace

/*
 * Tests how replays are written to bytes, indexed by slot, saved over and loaded for playback, and
 * how the reader treats damaged input. ReplayFileTest puts files into a temporary data root and
 * goes through the store while the engine runs frames; ReplayReaderTest stays in memory and hands
 * bytes straight to the serializer. Both start from the same sample replay, which a test may
 * change before it is written. Craft wraps arbitrary JSON text in a well-formed container, so a
 * test can spoil one value and know that nothing else caused the refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/zip_codec.h"
#include "data/data_manager.h"
#include "data/replay_file_store.h"
#include "data/replay_serializer.h"
#include "data/save_paths.h"
#include "data_test_support.h"
#include "engine/log.h"
#include "engine/testing.h"
#include "stg/player_status.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

void ExpectSameStage(const StageReplayData& a, const StageReplayData& b) {
  EXPECT_EQ(a.stageID, b.stageID);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.inputs, b.inputs);
  EXPECT_EQ(a.joystickInputs, b.joystickInputs);  // floats bit for bit
  EXPECT_EQ(a.playerHitFrames, b.playerHitFrames);
  // The start state is compared through its serialized form, so only the fields that WriteFields
  // puts out take part.
  EXPECT_EQ(eng::WriteFields(a.startPlayData), eng::WriteFields(b.startPlayData));
}

void ExpectSameReplay(const ReplayInfo& a, const ReplayInfo& b) {
  EXPECT_EQ(static_cast<const ReplayRunInfo&>(a), static_cast<const ReplayRunInfo&>(b));
  // Has to be an ASSERT: the loop below indexes both lists by the size of the first. It leaves
  // only this helper, and the calling test goes on.
  ASSERT_EQ(a.stageDatas.size(), b.stageDatas.size());
  for (std::size_t i = 0; i < a.stageDatas.size(); ++i) ExpectSameStage(a.stageDatas[i], b.stageDatas[i]);
}

// The same text at the same level gives the same length each time. ReplayReaderTest::File depends
// on that when it measures a block that Craft then compresses again.
Bytes Gzip(const std::string& text) { return ZipCodec::GzipBytes(Bytes(text.begin(), text.end()), 3); }

// A replay file from raw header and data JSON, laid out as the writer does.
Bytes Craft(const std::string& headerJson, const std::string& dataJson, std::optional<std::int32_t> headerLength = {}) {
  // The data block is compressed first because its length supplies the key: a block of 0x1234
  // bytes gives key 0x34.
  const Bytes d = Gzip(dataJson);
  const Bytes h = Gzip(headerJson);
  const auto k = static_cast<std::uint8_t>(d.size() & 0xFF);
  // A caller may state a false header length, even a negative one, while the blocks themselves
  // stay intact. Going through uint32 makes -1 come out as FF FF FF FF.
  const auto l = static_cast<std::uint32_t>(headerLength.value_or(static_cast<std::int32_t>(h.size())));
  Bytes out = {0xE9,
               k,
               static_cast<std::uint8_t>(l),
               static_cast<std::uint8_t>(l >> 8),
               static_cast<std::uint8_t>(l >> 16),
               static_cast<std::uint8_t>(l >> 24)};
  out.insert(out.end(), h.begin(), h.end());
  out.insert(out.end(), d.begin(), d.end());
  // Scrambling starts at offset 2, so the header length is covered as well as both blocks. The
  // first two bytes stay plain, since a reader needs the key before it can undo anything.
  ReplaySerializer::XorBytes(std::span<std::uint8_t>(out).subspan(2), k);
  return out;
}

// Works out the size of the data block from the container alone. The four length bytes are
// unscrambled with the key in byte 1 and joined lowest byte first; what remains after the 6-byte
// prefix and the header is data. A file of 1000 bytes with a header of 300 has 1000 - 6 - 300 =
// 694.
std::int64_t DataLength(const Bytes& file) {
  std::uint32_t l = 0;
  for (int i = 0; i < 4; ++i) l |= static_cast<std::uint32_t>(file[2 + i] ^ file[1]) << (8 * i);
  return static_cast<std::int64_t>(file.size()) - 6 - l;
}

// Fixture for tests that need real files and asynchronous loads. Each test gets its own data root
// and its own DataManager, so an index built by one test cannot answer for another.
class ReplayFileTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    DataManager::ResetTypeForTesting();
  }
  void Put(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(eng::Files::WriteBytes(SavePaths::GetReplayDir() + name, bytes));
  }
  // Serializes the sample as it stands at the moment of the call, so changes to it must come
  // first.
  Bytes SampleBytes() { return ReplaySerializer::Write(&sample)->bytes; }
  // Runs the scan to its end. Files that the index should contain must be Put before this call.
  ReplayFileStore& ScannedStore() {
    ReplayFileStore& store = DataManager::GetInstance()->GetReplayFileStore();
    store.LoadAsync();
    EXPECT_TRUE(engine.FramesUntil([&] { return store.IsLoaded(); }, 1'000'000));
    return store;
  }
  // Loads by file name without extension and starts no scan, so it also covers files that the
  // index has not seen. The called flag is kept apart from info because an empty info is a
  // legitimate answer: without the flag, a failed load and a callback that never came would look
  // alike.
  std::optional<ReplayInfo> LoadByName(const std::string& name) {
    struct Result {
      bool called = false;
      std::optional<ReplayInfo> info;
    };
    // Shared with the callback, so the result outlives this function if the wait gives up and the
    // callback arrives later.
    auto result = std::make_shared<Result>();
    DataManager::GetInstance()->GetReplayFileStore().LoadReplayAsync(name, [result](std::optional<ReplayInfo> info) {
      result->called = true;
      result->info = std::move(info);
    });
    EXPECT_TRUE(engine.FramesUntil([&] { return result->called; }, 1'000'000));
    return result->info;
  }
  eng::EngineTestScope engine;
  ReplayInfo sample = test::SampleReplay();
};

TEST_F(ReplayFileTest, ThreeStageReplayMatchesGoldenFileAndReadsBackWhole) {
  auto written = ReplaySerializer::Write(&sample);
  ASSERT_TRUE(written.has_value());
  const Bytes& bytes = written->bytes;
  // Pins the exact bytes. A round trip alone would still pass if writer and reader changed the
  // format together, and existing files would then no longer load.
  test::ExpectGolden(bytes, "three_stages.rep");

  EXPECT_EQ(bytes[0], 0xE9);
  EXPECT_EQ(bytes[1], DataLength(bytes) & 0xFF);
  // The segment start counts from the beginning of the data block, not of the file, hence 0.
  EXPECT_EQ(written->header.data.start, 0);
  EXPECT_EQ(written->header.data.length, DataLength(bytes));
  ASSERT_EQ(written->header.stageInfos.size(), 3u);
  EXPECT_EQ(written->header.stageInfos[2].score, sample.stageDatas[2].score);

  // The stored golden file is loaded here, not the bytes just written, so the reader is held to
  // the fixed format too.
  Put("OVQVN_05.rep", test::ReadGolden("three_stages.rep"));
  auto info = LoadByName("OVQVN_05");
  ASSERT_TRUE(info.has_value());
  ExpectSameReplay(*info, sample);
}

TEST_F(ReplayFileTest, DataBlockOfWholeKilobytesHasKeyZero) {
  // Short stages; the last one's length is the first that makes the data
  // block a multiple of 256 bytes.
  sample.stageDatas = {test::SampleStage(1, 60, true), test::SampleStage(2, 45, true), test::SampleStage(3, 387, true)};
  auto written = ReplaySerializer::Write(&sample);
  const Bytes& bytes = written->bytes;
  // Guards the premise of the test. If the sample or the compression changes, the block is no
  // longer a multiple of 256 and a new length for the last stage has to be found.
  ASSERT_EQ(DataLength(bytes) % 256, 0);
  test::ExpectGolden(bytes, "key_zero.rep");
  EXPECT_EQ(bytes[1], 0);
  // Nothing is scrambled: the plain header length, then the two gzip streams.
  const std::uint32_t l = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<std::uint32_t>(bytes[5]) << 24;
  // 1F 8B opens every gzip stream. Seeing it unscrambled at offset 6, and again right after the
  // header, shows that key 0 leaves the bytes as they are and that the header length is exact.
  EXPECT_EQ(bytes[6], 0x1F);
  EXPECT_EQ(bytes[7], 0x8B);
  EXPECT_EQ(bytes[6 + l], 0x1F);
  EXPECT_EQ(bytes[7 + l], 0x8B);

  Put("OVQVN_06.rep", test::ReadGolden("key_zero.rep"));
  auto info = LoadByName("OVQVN_06");
  ASSERT_TRUE(info.has_value());
  ExpectSameReplay(*info, sample);
}

TEST_F(ReplayFileTest, SlotNames) {
  struct Case {
    const char* name;
    bool slotFile;
    std::int32_t slot;
  };
  // The prefix is case-sensitive and must start the name, and exactly two ASCII digits must follow
  // it. Text after the digits is allowed, so OVQVN_01b belongs to slot 1, while a single digit, a
  // sign, a space or a digit from another script is refused.
  const Case cases[] = {
      {"OVQVN_07", true, 7},   {"OVQVN_20", true, 20},   {"OVQVN_01b", true, 1},  {"OVQVN_7x", false, -1},
      {"OVQVN_1", false, -1},  {"OVQVN_", false, -1},    {"OVQVN_+1", false, -1}, {"OVQVN_ 1", false, -1},
      {"ovqvn_07", false, -1}, {"XOVQVN_07", false, -1}, {"OVQVN_-1", false, -1}, {"OVQVN_0٣", false, -1},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, which proves that the parser also writes the slot,
    // as -1, when it refuses a name.
    std::int32_t slot = 123;
    EXPECT_EQ(ReplayFileStore::TryParseSlot(c.name, slot), c.slotFile) << c.name;
    EXPECT_EQ(slot, c.slot) << c.name;
  }
  EXPECT_EQ(ReplayFileStore::GetSlotFileName(7), "OVQVN_07");
  EXPECT_EQ(ReplayFileStore::GetSlotFileName(20), "OVQVN_20");
}

TEST_F(ReplayFileTest, ScanIndexesReadableSlotFilesCanonicalNameFirst) {
  const Bytes good = SampleBytes();
  Bytes damaged = good;
  damaged.resize(40);  // cut inside the header block
  Put("OVQVN_07b.rep", good);
  Put("OVQVN_07-old.rep", good);  // lists before the canonical name
  Put("OVQVN_07.rep", good);
  Put("OVQVN_02.rep", good);
  Put("OVQVN_7x.rep", good);
  Put("OVQVN_1.rep", good);
  Put("notes.rep", good);
  Put("OVQVN_09.txt", good);
  Put("OVQVN_03.rep", damaged);
  Put("OVQVN_04.rep", {});
  // Capture begins just before the scan, so the error count below belongs to the scan alone.
  eng::LogCapture log;
  ReplayFileStore& store = ScannedStore();
  std::vector<std::string> names;
  for (const auto& e : store.GetEntries()) names.push_back(e.fileName);
  // Ordered by slot, then with the canonical name ahead of its variants. Plain name order would
  // put OVQVN_07-old.rep before OVQVN_07.rep, because '-' sorts before '.'.
  EXPECT_EQ(names, (std::vector<std::string>{"OVQVN_02", "OVQVN_07", "OVQVN_07-old", "OVQVN_07b"}));
  // Three files claim slot 7. Lookup by slot gives the canonical one; the others can still be
  // reached by name.
  EXPECT_EQ(store.FindBySlot(7)->fileName, "OVQVN_07");
  EXPECT_EQ(store.FindByName("OVQVN_07b")->slot, 7);
  EXPECT_EQ(store.FindBySlot(3), nullptr);
  // One error each for the cut file and the empty one. Files whose names do not fit a slot are
  // passed over without an error.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("read replay header error! msg = "));
  EXPECT_EQ(store.FindBySlot(2)->header.playerName, "Ayla");
}

TEST_F(ReplayFileTest, SavingReplacesOrAppendsAndKeepsDamagedFilesAside) {
  Put("OVQVN_02.rep", SampleBytes());
  Put("OVQVN_05.rep", SampleBytes());
  // With key 0 the length bytes read as they stand: 0x7FFFFFFF, far more than the 9 bytes of the
  // file.
  Bytes damaged = {0xE9, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  Put("OVQVN_03.rep", damaged);
  ReplayFileStore& store = ScannedStore();
  // Slot 3 is on disk but not in the index, so the save below meets a file that the store does not
  // list.
  ASSERT_EQ(store.GetEntries().size(), 2u);

  sample.playerName = "second";
  ASSERT_TRUE(store.SaveReplay(5, sample));  // replaces in place
  ASSERT_TRUE(store.SaveReplay(3, sample));  // appended, not sorted
  std::vector<std::int32_t> slots;
  for (const auto& e : store.GetEntries()) slots.push_back(e.slot);
  EXPECT_EQ(slots, (std::vector<std::int32_t>{2, 5, 3}));
  EXPECT_EQ(store.FindBySlot(5)->header.playerName, "second");
  // Index and disk are checked separately, since the entry in memory could be updated without the
  // file or the other way round.
  EXPECT_EQ(ReplaySerializer::ReadHeader(SavePaths::GetReplayFilePath("OVQVN_05"))->playerName, "second");
  // The unreadable slot file was moved aside whole before the new one was written.
  EXPECT_EQ(eng::Files::ReadBytes(SavePaths::GetReplayDir() + "OVQVN_03.rep.bad"), damaged);
  EXPECT_EQ(ReplaySerializer::ReadHeader(SavePaths::GetReplayFilePath("OVQVN_03"))->playerName, "second");

  // Slots that have no two-digit name are refused, and the index is unchanged.
  eng::LogCapture log;
  EXPECT_FALSE(store.SaveReplay(100, sample));
  EXPECT_TRUE(log.Contains("slot 100"));
  EXPECT_EQ(store.GetEntries().size(), 3u);
}

TEST_F(ReplayFileTest, PlaybackLoadAlwaysCallsBack) {
  eng::LogCapture log;
  EXPECT_FALSE(LoadByName("OVQVN_11").has_value());  // never there, or gone since the scan
  // Three bytes end inside the 6-byte prefix, before the header length is complete.
  Put("OVQVN_12.rep", {0xE9, 1, 2});
  EXPECT_FALSE(LoadByName("OVQVN_12").has_value());
  // A good header whose data block is damaged.
  Bytes bytes = SampleBytes();
  // Thirty bytes from the end lies in the compressed data, ahead of gzip's 8-byte trailer.
  // Flipping a scrambled byte flips the plain one in the same way, so the key needs no attention
  // here.
  bytes[bytes.size() - 30] ^= 0xFF;
  Put("OVQVN_13.rep", bytes);
  EXPECT_FALSE(LoadByName("OVQVN_13").has_value());
  EXPECT_TRUE(log.Contains("read replay data error! msg = "));
}

TEST_F(ReplayFileTest, StagesOutOfOrderKeyboardRunsAndOtherVersions) {
  sample.inputSourceType = MoveControlType::Keyboard;
  sample.repVersion = "2";
  // Written as stage 3, then stage 2. The loaded replay must come back sorted by stageID, and the
  // score checks below show that whole records moved, not only their numbers.
  sample.stageDatas = {test::SampleStage(3, 40, false), test::SampleStage(2, 50, false)};
  const Bytes bytes = SampleBytes();
  // Keyboard runs store null vectors.
  auto header = ReplaySerializer::DecodeHeader(bytes, nullptr);
  ASSERT_TRUE(header.has_value());
  // The data block is the last part of the file, so its length alone locates it from the end.
  Bytes d(bytes.end() - header->data.length, bytes.end());
  ReplaySerializer::XorBytes(d, bytes[1]);
  const auto json = ZipCodec::GunzipBytes(d);
  const std::string text(json->begin(), json->end());
  EXPECT_NE(text.find("\"joystickInputs\":null"), std::string::npos);

  Put("OVQVN_08.rep", bytes);
  auto info = LoadByName("OVQVN_08");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->repVersion, "2");
  ASSERT_EQ(info->stageDatas.size(), 2u);
  EXPECT_EQ(info->stageDatas[0].stageID, 2);
  EXPECT_EQ(info->stageDatas[0].score, sample.stageDatas[1].score);
  EXPECT_EQ(info->stageDatas[1].stageID, 3);
  EXPECT_EQ(info->stageDatas[1].score, sample.stageDatas[0].score);
  EXPECT_FALSE(info->stageDatas[0].joystickInputs.has_value());
}

// ---- bounded readers ----

class ReplayReaderTest : public ::testing::Test {
 protected:
  eng::Json HeaderJson() {
    auto written = ReplaySerializer::Write(&sample);
    return eng::WriteFields(written->header);
  }
  // Takes a written file apart again: cut the data block from the end, undo the XOR with the key
  // in byte 1, inflate.
  std::string DataJson() {
    auto written = ReplaySerializer::Write(&sample);
    auto header = ReplaySerializer::DecodeHeader(written->bytes, nullptr);
    Bytes d(written->bytes.end() - header->data.length, written->bytes.end());
    ReplaySerializer::XorBytes(d, written->bytes[1]);
    auto json = ZipCodec::GunzipBytes(d);
    return std::string(json->begin(), json->end());
  }
  // The file with the header's data segment pointing at the real data block.
  Bytes File(eng::Json header, const std::string& data) {
    // The length must describe this data, compressed the way Craft does it; otherwise a test that
    // changes the data would fail on the segment check instead of on its own subject.
    header["data"]["length"] = Gzip(data).size();
    return Craft(eng::DumpJson(header), data);
  }
  ReplayInfo sample = test::SampleReplay();
};

TEST_F(ReplayReaderTest, LengthFieldsMustLieInsideTheFile) {
  const std::string data = DataJson();
  const Bytes good = File(HeaderJson(), data);
  const std::int64_t dataLength = Gzip(data).size();
  // A whole file's size given as the header length counts the prefix and the data block too, so
  // the header would run past the end.
  const Bytes tooLongHeader = Craft(eng::DumpJson(HeaderJson()), data, static_cast<std::int32_t>(good.size()));
  const Bytes negativeHeader = Craft(eng::DumpJson(HeaderJson()), data, -1);
  EXPECT_FALSE(ReplaySerializer::DecodeHeader(tooLongHeader, nullptr).has_value());
  EXPECT_FALSE(ReplaySerializer::DecodeHeader(negativeHeader, nullptr).has_value());
  EXPECT_FALSE(ReplaySerializer::DecodeHeader(Bytes{0xE9, 0, 0, 0}, nullptr).has_value());

  struct Case {
    const char* name;
    std::int64_t start, length;
    bool ok;
  };
  // A segment may end exactly at the end of the block: start 1 with the full length is one byte
  // too far. For the huge start, INT64_MAX - 2 + 4 does not fit in 64 signed bits, so a check that
  // simply adds start and length would overflow instead of refusing.
  const Case cases[] = {
      {"as written", 0, dataLength, true},     {"negative start", -1, dataLength, false},
      {"negative length", 0, -5, false},       {"past the end", 1, dataLength, false},
      {"huge start", INT64_MAX - 2, 4, false}, {"huge length", 0, INT64_MAX, false},
  };
  auto header = ReplaySerializer::DecodeHeader(good, nullptr);
  ASSERT_TRUE(header.has_value());
  for (const Case& c : cases) {
    // Only the decoded header changes; the bytes stay good. DecodeStageData therefore has to check
    // the segment itself.
    header->data = {c.start, c.length};
    std::string error;
    EXPECT_EQ(ReplaySerializer::DecodeStageData(good, *header, &error).has_value(), c.ok) << c.name << ": " << error;
  }
}

TEST_F(ReplayReaderTest, RunSettingsOutOfTheirDomainRejectTheReplay) {
  const std::string data = DataJson();
  struct Case {
    const char* member;
    int value;
    bool ok;
  };
  // Pairs of values at the edge of each domain. The gameRank values have a gap: 10 is accepted
  // although 4 and 9 are not, so a plain upper bound would be wrong there.
  const Case cases[] = {
      {"planeType", 3, true},       {"planeType", 4, false},       {"planeType", -1, false},
      {"gameRank", 10, true},       {"gameRank", 4, false},        {"gameRank", 9, false},
      {"inputSourceType", 2, true}, {"inputSourceType", 3, false}, {"practiceMode", 1, true},
      {"practiceMode", 2, false},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, so only one member is ever out of place.
    eng::Json header = HeaderJson();
    header[c.member] = c.value;
    std::string error;
    EXPECT_EQ(ReplaySerializer::DecodeHeader(File(header, data), &error).has_value(), c.ok)
        << c.member << " " << c.value << ": " << error;
  }
}

TEST_F(ReplayReaderTest, DamagedValuesReadSafely) {
  eng::Json stages = eng::Json::parse(DataJson());
  // Refers into stages, so the edits below show up in the dump that follows.
  eng::Json& s = stages[0];
  s["inputs"] = nullptr;
  s["playerHitFrames"] = nullptr;
  s["startPlayData"]["planePos"] = nullptr;
  s["startPlayData"]["lifeCount"] = 99;
  s["startPlayData"]["power"] = -4;
  s["startPlayData"]["score"] = -1;
  std::string data = eng::DumpJson(stages);
  // Numbers a float cannot hold read as 0.
  const std::string rate = "\"scoreRate\":";
  const auto at = data.find(rate) + rate.size();
  data.replace(at, data.find(',', at) - at, "1e300");
  // The first stage's planePos was set to null above, so the first "x" left in the text belongs to
  // its joystick input, the value checked at the end.
  const auto x = data.find("\"x\":") + 4;
  data.replace(x, data.find(',', x) - x, "-1e39");

  eng::Json header = HeaderJson();
  header["playerName"] = "A@@B";
  // Measured only after the last edit to data, since each replacement can change the compressed
  // size.
  header["data"]["length"] = Gzip(data).size();
  std::string headerText = eng::DumpJson(header);
  // Put in after the dump, so the raw bytes reach the file unchanged. The literal is split because
  // a hex escape takes in every hex digit that follows, and the B would become part of it.
  headerText.replace(headerText.find("A@@B"), 4,
                     "A\xFF\xFE"
                     "B");  // not UTF-8
  const Bytes file = Craft(headerText, data);

  std::string error;
  auto h = ReplaySerializer::DecodeHeader(file, &error);
  ASSERT_TRUE(h.has_value()) << error;
  // Each invalid byte becomes one U+FFFD, which is EF BF BD in UTF-8; the valid letters around
  // them stay.
  EXPECT_EQ(h->playerName,
            "A\xEF\xBF\xBD\xEF\xBF\xBD"
            "B");
  eng::LogCapture log;
  auto stagesRead = ReplaySerializer::DecodeStageData(file, *h, &error);
  ASSERT_TRUE(stagesRead.has_value()) << error;
  const auto& first = (*stagesRead)[0];
  EXPECT_TRUE(first.inputs.empty());
  EXPECT_FALSE(first.playerHitFrames.has_value());  // null: no list
  EXPECT_EQ(first.startPlayData.planePos, StgConstants::DefaultPlayerPosition);
  // Out-of-range numbers move to the nearest bound and do not reject the replay: 99 lives become
  // MaxLives, power -4 becomes MinPower, score -1 becomes 0.
  EXPECT_EQ(first.startPlayData.lifeCount, PlayerStatus::MaxLives);
  EXPECT_EQ(first.startPlayData.power, PlayerStatus::MinPower);
  EXPECT_EQ(first.startPlayData.score, 0);
  EXPECT_EQ(first.startPlayData.scoreRate, 0.0f);
  EXPECT_EQ(first.joystickInputs->at(0).x, 0.0f);
  EXPECT_TRUE(log.Contains("clamped"));
}

TEST_F(ReplayReaderTest, CountsAndDepthAreCapped) {
  eng::Json stages = eng::Json::parse(DataJson());
  eng::Json many = eng::Json::array();
  // The <= is deliberate: it adds kMaxStages + 1 stages, the smallest count that is refused.
  for (std::size_t i = 0; i <= ReplayLimits::kMaxStages; ++i) many.push_back(stages[0]);
  std::string error;
  const Bytes tooMany = File(HeaderJson(), eng::DumpJson(many));
  auto header = ReplaySerializer::DecodeHeader(tooMany, nullptr);
  // The header still decodes, because the number of stages is checked only when the data block is
  // read.
  ASSERT_TRUE(header.has_value());
  EXPECT_FALSE(ReplaySerializer::DecodeStageData(tooMany, *header, &error).has_value());
  EXPECT_NE(error.find("stage list"), std::string::npos) << error;

  // Two hundred arrays nested in one another: well-formed JSON, refused for its depth alone.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  const Bytes tooDeep = File(HeaderJson(), deep);
  header = ReplaySerializer::DecodeHeader(tooDeep, nullptr);
  EXPECT_FALSE(ReplaySerializer::DecodeStageData(tooDeep, *header, &error).has_value());
  EXPECT_NE(error.find("deeper"), std::string::npos) << error;

  eng::Json h = HeaderJson();
  h["playerName"] = std::string(5000, 'n');
  auto longName = ReplaySerializer::DecodeHeader(File(h, DataJson()), &error);
  ASSERT_TRUE(longName.has_value()) << error;
  // An overlong name is cut, not refused. Each 'n' is one byte, so the cut falls exactly on the
  // limit.
  EXPECT_EQ(longName->playerName.size(), ReplayLimits::kMaxNameBytes);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A record without a hit-frame list and one with an empty list mean different
// things in playback: both survive the file, and a file whose stage lacks
// the key reads as having no list.
TEST_F(ReplayFileTest, HitFrameListsKeepAbsentAndEmptyApart) {
  sample.stageDatas[0].playerHitFrames.reset();
  sample.stageDatas[1].playerHitFrames = std::vector<std::int32_t>{};
  auto written = ReplaySerializer::Write(&sample);
  ASSERT_TRUE(written.has_value());
  std::string error;
  auto header = ReplaySerializer::DecodeHeader(written->bytes, &error);
  ASSERT_TRUE(header.has_value()) << error;
  auto stages = ReplaySerializer::DecodeStageData(written->bytes, *header, &error);
  ASSERT_TRUE(stages.has_value()) << error;
  const ReplayInfo info = ReplaySerializer::Assemble(*header, std::move(*stages));
  EXPECT_FALSE(info.stageDatas[0].playerHitFrames.has_value());
  ASSERT_TRUE(info.stageDatas[1].playerHitFrames.has_value());
  EXPECT_TRUE(info.stageDatas[1].playerHitFrames->empty());
  EXPECT_EQ(info.stageDatas[2].playerHitFrames, sample.stageDatas[2].playerHitFrames);

  eng::Json data = eng::Json::array();
  // Start state, score and joystick inputs are missing as well, and the stage still has to decode.
  eng::Json stage = eng::Json::parse(R"({"stageID": 1, "randomSeed": 5, "inputs": [0, 0]})");
  data.push_back(stage);
  // The array already holds a copy of the first stage, so the key added next appears in the second
  // one only.
  stage["stageID"] = 2;
  stage["playerHitFrames"] = eng::Json::array();
  data.push_back(stage);
  const std::string dataText = eng::DumpJson(data);
  eng::Json h = eng::WriteFields(written->header);
  // The header now lists no stages while the data block holds two; decoding the data does not
  // depend on that list.
  h["stageInfos"] = eng::Json::array();
  h["data"]["length"] = Gzip(dataText).size();
  const Bytes file = Craft(eng::DumpJson(h), dataText);
  auto craftedHeader = ReplaySerializer::DecodeHeader(file, &error);
  ASSERT_TRUE(craftedHeader.has_value()) << error;
  auto crafted = ReplaySerializer::DecodeStageData(file, *craftedHeader, &error);
  ASSERT_TRUE(crafted.has_value()) << error;
  EXPECT_FALSE((*crafted)[0].playerHitFrames.has_value());
  ASSERT_TRUE((*crafted)[1].playerHitFrames.has_value());
  EXPECT_TRUE((*crafted)[1].playerHitFrames->empty());
}

}  // namespace
}  // namespace qv

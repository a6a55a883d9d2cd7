/*
 * Converts a replay between memory and its file form: a short prefix, a header block and a stage
 * data block, both blocks being gzipped JSON XORed with a one-byte key. Reading takes the header
 * first, because it locates the data block, then the stages, and Assemble joins the two. Helpers
 * report bad input by throwing; the Decode methods turn that into an empty result with a message,
 * and the Read methods log it.
 */
#include "data/replay_serializer.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/encoding_util.h"
#include "core/zip_codec.h"
#include "data/json_helper.h"
#include "data/save_paths.h"
#include "engine/files.h"
#include "engine/log.h"
#include "stg/player_status.h"

namespace qv {

namespace {

// A decoding failure; caught at the reader's edge and logged there.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Leaves the block unscrambled, because the key is not known until the data block has been
// compressed.
Bytes Encode(const eng::Json& j) {
  return ZipCodec::GzipBytes(EncodingUtil::GetUtf8NoBom().GetBytes(eng::DumpJson(j)), ReplaySerializer::kGzipLevel);
}

struct Prefix {
  std::uint8_t key = 0;
  std::int64_t headerLength = 0;
};

// Throws unless the prefix is complete and the header block lies inside the file, so callers can
// cut out that block without another check.
Prefix ReadPrefix(std::span<const std::uint8_t> file) {
  if (file.size() < ReplaySerializer::kPrefixBytes)
    throw Damaged(fmt::format("the file holds {0} bytes, fewer than its {1}-byte prefix", file.size(),
                              ReplaySerializer::kPrefixBytes));
  Prefix p;
  p.key = file[1];
  std::uint32_t raw = 0;
  // Little-endian, unscrambled byte by byte. With key 0x10, the bytes 3C 11 10 10 become 2C 01 00
  // 00, a length of 300. The cast before the shift keeps the top byte out of a signed int's sign
  // bit.
  for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(file[2 + i] ^ p.key) << (8 * i);
  // Going through a signed 32-bit value turns lengths of 2^31 and above negative, which the test
  // below refuses.
  p.headerLength = static_cast<std::int32_t>(raw);
  // Cannot wrap, as the size was checked against the prefix above.
  const auto room = static_cast<std::int64_t>(file.size() - ReplaySerializer::kPrefixBytes);
  if (p.headerLength < 0 || p.headerLength > room)
    throw Damaged(fmt::format("header length {0} does not fit a file of {1} bytes", p.headerLength, file.size()));
  return p;
}

// Unscrambles, gunzips and parses one block.
template <class T>
T ReadBlock(std::span<const std::uint8_t> block, std::uint8_t key, std::size_t maxJson, const char* what) {
  // The input is read-only and XorBytes works in place, hence the copy.
  Bytes bytes(block.begin(), block.end());
  ReplaySerializer::XorBytes(bytes, key);
  std::optional<std::string> message;
  auto plain = ZipCodec::GunzipBytes(std::span<const std::uint8_t>(bytes), maxJson, message);
  if (!plain) throw Damaged(fmt::format("{0}: {1}", what, message.value_or("gzip data is damaged")));
  eng::ReadOptions options{what, false};
  try {
    auto obj = JsonHelper::ToObject<T>(JsonHelper::DecodeUtf8(*plain), JsonLib::Compact, options);
    // Passes the handler below, since Damaged is not a FieldError, and reaches the Decode method's
    // catch.
    if (!obj) throw Damaged(fmt::format("{0} is empty", what));
    return std::move(*obj);
  } catch (const eng::FieldError& e) {
    throw Damaged(e.what());
  }
}

// A count equal to the maximum is accepted.
void CheckCount(std::size_t count, std::size_t max, const std::string& what) {
  if (count > max) throw Damaged(fmt::format("{0} holds {1} entries, more than the {2} allowed", what, count, max));
}

// A value cast from a file's integer may match no enumerator, so the known ranks are listed one by
// one instead of assuming a gapless range.
bool ValidRank(GameRank r) {
  switch (r) {
    case GameRank::Easy:
    case GameRank::Normal:
    case GameRank::Hard:
    case GameRank::Lunatic:
    case GameRank::Extra: return true;
  }
  return false;
}

// Enum values outside their range and too many stages refuse the file, while overlong text is
// merely shortened. The enums are compared as integers because the JSON can carry any number.
void CheckHeader(ReplaySerialize_Header& h) {
  const auto plane = static_cast<std::int32_t>(h.planeType);
  const auto move = static_cast<std::int32_t>(h.inputSourceType);
  const auto practice = static_cast<std::int32_t>(h.practiceMode);
  if (plane < 0 || plane > 3) throw Damaged(fmt::format("planeType {0} is not a character", plane));
  if (!ValidRank(h.gameRank))
    throw Damaged(fmt::format("gameRank {0} is not a difficulty", static_cast<std::int32_t>(h.gameRank)));
  if (move < 0 || move > 2) throw Damaged(fmt::format("inputSourceType {0} is not a movement type", move));
  if (practice < 0 || practice > 1) throw Damaged(fmt::format("practiceMode {0} is not a practice mode", practice));
  CheckCount(h.stageInfos.size(), ReplayLimits::kMaxStages, "stageInfos");
  SaveFileUtil::CapUtf8(h.repVersion, ReplayLimits::kMaxNameBytes);
  SaveFileUtil::CapUtf8(h.appVersion, ReplayLimits::kMaxNameBytes);
  SaveFileUtil::CapUtf8(h.playerName, ReplayLimits::kMaxNameBytes);
}

}  // namespace

// XOR undoes itself, so the same call scrambles and unscrambles.
void ReplaySerializer::XorBytes(std::span<std::uint8_t> bytes, std::uint8_t key) {
  if (key == 0) return;
  for (std::uint8_t& b : bytes) b ^= key;
}

// Builds the file back to front: the header stores the data block's compressed length, and the key
// comes from that length too, so the stages must be encoded before the header. A null info gives
// no result.
std::optional<ReplaySerializer::Written> ReplaySerializer::Write(const ReplayInfo* info) {
  if (!info) return std::nullopt;
  ReplaySerialize_Header header;
  // Copies the run fields that both types inherit; the stage list is handled separately below.
  static_cast<ReplayRunInfo&>(header) = *info;

  eng::Json stages = eng::Json::array();
  const auto& dataFields = eng::FieldsOf<ReplaySerialize_ReplayData>().Fields();
  for (const StageReplayData& s : info->stageDatas) {
    // The score is stored in the header alone, and Assemble finds it again by stage ID.
    header.stageInfos.push_back({s.stageID, s.score});
    // Written straight from the stage record, without copying its lists.
    ReplaySerialize_ReplayData shell;
    // Supplies the small fields; its own lists stay empty.
    shell.stageID = s.stageID;
    shell.randomSeed = s.randomSeed;
    shell.startPlayData = s.startPlayData;
    eng::Json o = eng::Json::object();
    for (const auto& f : dataFields) {
      // The three lists are matched by name and taken from s. Any other described field is written
      // from shell, so a new one has to be copied into shell above or given a branch here.
      if (f.name == "inputs")
        o[f.name] = eng::WriteFields(s.inputs);
      else if (f.name == "joystickInputs")
        o[f.name] = eng::WriteFields(s.joystickInputs);
      else if (f.name == "playerHitFrames")
        o[f.name] = eng::WriteFields(s.playerHitFrames);
      else
        o[f.name] = f.write(shell);
    }
    stages.push_back(std::move(o));
  }
  const Bytes d = Encode(stages);
  // Offsets count from the end of the header block, so 0 means the data follows it directly.
  header.data = {0, static_cast<std::int64_t>(d.size())};
  const Bytes h = Encode(eng::WriteFields(header));

  Written out;
  out.bytes.reserve(kPrefixBytes + h.size() + d.size());
  // The low byte of the data length: 1000 bytes give 232. A multiple of 256 gives 0, which leaves
  // the file unscrambled.
  const auto key = static_cast<std::uint8_t>(d.size() & 0xFF);
  const auto hl = static_cast<std::uint32_t>(h.size());
  out.bytes = {kMagic,
               key,
               static_cast<std::uint8_t>(hl),
               static_cast<std::uint8_t>(hl >> 8),
               static_cast<std::uint8_t>(hl >> 16),
               static_cast<std::uint8_t>(hl >> 24)};
  out.bytes.insert(out.bytes.end(), h.begin(), h.end());
  out.bytes.insert(out.bytes.end(), d.begin(), d.end());
  // Skips the first two bytes, because the reader needs the key in the clear before it can decode
  // the rest. The key does not depend on position, so a block can be unscrambled on its own.
  XorBytes(std::span<std::uint8_t>(out.bytes).subspan(2), key);
  // Handed back so that the caller can index the replay without reading the file again.
  out.header = std::move(header);
  return out;
}

// Needs no disk access; error may be null when the caller does not want the reason.
std::optional<ReplaySerialize_Header> ReplaySerializer::DecodeHeader(std::span<const std::uint8_t> file,
                                                                     std::string* error) {
  try {
    const Prefix p = ReadPrefix(file);
    auto header =
        ReadBlock<ReplaySerialize_Header>(file.subspan(kPrefixBytes, static_cast<std::size_t>(p.headerLength)), p.key,
                                          ReplayLimits::kMaxHeaderJsonBytes, "replay header");
    CheckHeader(header);
    return header;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// The header must come from the same file, since its data offsets are applied to these bytes.
std::optional<std::vector<ReplaySerialize_ReplayData>> ReplaySerializer::DecodeStageData(
    std::span<const std::uint8_t> file, const ReplaySerialize_Header& header, std::string* error) {
  try {
    const Prefix p = ReadPrefix(file);
    // For a 1000-byte file with a 6-byte prefix and a 300-byte header block, 694 bytes remain.
    const std::int64_t room = static_cast<std::int64_t>(file.size() - kPrefixBytes) - p.headerLength;
    const std::int64_t start = header.data.start, length = header.data.length;
    // Compares length with room - start because start + length could overflow. With 694 bytes of
    // room, 0+694 passes and 0+695 is refused.
    if (start < 0 || length < 0 || start > room || length > room - start)
      throw Damaged(fmt::format("data block {0}+{1} does not fit the {2} bytes after the header", start, length, room));
    auto block =
        file.subspan(kPrefixBytes + static_cast<std::size_t>(p.headerLength + start), static_cast<std::size_t>(length));
    auto stages = ReadBlock<std::vector<ReplaySerialize_ReplayData>>(block, p.key, ReplayLimits::kMaxDataJsonBytes,
                                                                     "replay data");
    CheckCount(stages.size(), ReplayLimits::kMaxStages, "the stage list");
    // Collected over the whole list, so a file causes one warning however many stages were
    // clamped.
    bool clamped = false;
    for (auto& s : stages) {
      const std::string where = fmt::format("stage {0}", s.stageID);
      CheckCount(s.inputs.size(), ReplayLimits::kMaxFramesPerStage, where + " inputs");
      if (s.joystickInputs) CheckCount(s.joystickInputs->size(), ReplayLimits::kMaxFramesPerStage, where + " vectors");
      if (s.playerHitFrames)
        CheckCount(s.playerHitFrames->size(), ReplayLimits::kMaxFramesPerStage, where + " hit frames");
      // Out-of-range counters are corrected instead of refusing the replay. The |= evaluates its
      // right side each time; a short-circuiting || would skip the stages after the first clamped
      // one.
      clamped |= PlayerStatus::ClampSnapshot(s.startPlayData);
    }
    if (clamped) eng::Log::Warn("ReplaySerializer: stage snapshots held counters out of range; they were clamped");
    return stages;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<ReplaySerialize_Header> ReplaySerializer::ReadHeader(const std::string& path) {
  // A missing file returns none without a log line; ReplayFileStore::LoadReplayAsync reports that
  // case itself.
  if (!eng::Files::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<ReplaySerialize_Header> header;
  if (auto file = SaveFileUtil::ReadCapped(path, ReplayLimits::kMaxFileBytes, &error))
    header = DecodeHeader(*file, &error);
  if (!header) eng::Log::Error("read replay header error! msg = {0}", fmt::format("{0}: {1}", path, error));
  return header;
}

std::optional<std::vector<ReplaySerialize_ReplayData>> ReplaySerializer::ReadStageData(
    const std::string& path, const ReplaySerialize_Header* header) {
  if (!eng::Files::Exists(path)) return std::nullopt;
  // Stays as the message when the header pointer is null.
  std::string error = "no header";
  std::optional<std::vector<ReplaySerialize_ReplayData>> stages;
  if (header) {
    if (auto file = SaveFileUtil::ReadCapped(path, ReplayLimits::kMaxFileBytes, &error))
      stages = DecodeStageData(*file, *header, &error);
  }
  if (!stages) eng::Log::Error("read replay data error! msg = {0}", fmt::format("{0}: {1}", path, error));
  return stages;
}

// Takes the stages by value so that their input lists can be moved into the result, not copied.
ReplayInfo ReplaySerializer::Assemble(const ReplaySerialize_Header& h, std::vector<ReplaySerialize_ReplayData> stages) {
  ReplayInfo info;
  static_cast<ReplayRunInfo&>(info) = h;
  for (auto& s : stages) {
    StageReplayData& d = info.stageDatas.emplace_back();
    d.stageID = s.stageID;
    d.randomSeed = s.randomSeed;
    // The first header entry with the same stage ID supplies the score; a stage without one gets
    // 0.
    auto score = std::find_if(h.stageInfos.begin(), h.stageInfos.end(),
                              [&](const ReplaySerialize_StageInfo& i) { return i.stageID == s.stageID; });
    d.score = score != h.stageInfos.end() ? score->score : 0;
    d.inputs = std::move(s.inputs);
    d.joystickInputs = std::move(s.joystickInputs);
    d.playerHitFrames = std::move(s.playerHitFrames);
    d.startPlayData = s.startPlayData;
  }
  // Orders stages by ascending ID whatever their order in the file; equal IDs keep their file
  // order.
  std::stable_sort(info.stageDatas.begin(), info.stageDatas.end(),
                   [](const StageReplayData& a, const StageReplayData& b) { return a.stageID < b.stageID; });
  return info;
}

}  // namespace qv

#pragma once
// A replay's file bytes. D is the JSON array of stage data and H the header
// JSON (its `data` = {start 0, length(D)}), each UTF-8 and gzip level 3;
// k = length(D) & 0xFF:
//   [0xE9][k][length(H) int32 LE][H][D]   with every byte from offset 2 on XORed with k.
// The readers are bounded: a file size cap before reading, an output cap per
// gzip stream, length fields checked against the file, caps on list counts
// and name lengths, and domain checks on the run settings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/replay_records.h"
#include "stg/replay_data.h"

namespace qv {

struct ReplayLimits {
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxHeaderJsonBytes = std::size_t{1} << 20;
  static constexpr std::size_t kMaxDataJsonBytes = std::size_t{128} << 20;
  static constexpr std::size_t kMaxStages = 16;
  // Over four hours of stage frames at 60 per second.
  static constexpr std::size_t kMaxFramesPerStage = 1'000'000;
  // Longer texts are cut on a character boundary.
  static constexpr std::size_t kMaxNameBytes = 256;
};

class ReplaySerializer {
 public:
  static constexpr std::uint8_t kMagic = 0xE9;
  static constexpr std::size_t kPrefixBytes = 6;
  static constexpr int kGzipLevel = 3;

  struct Written {
    std::vector<std::uint8_t> bytes;
    ReplaySerialize_Header header;
  };

  // None for a missing info.
  static std::optional<Written> Write(const ReplayInfo* info);

  // None when the file does not exist; failures log
  // "read replay header error! msg = ..." / "read replay data error! msg = ...".
  static std::optional<ReplaySerialize_Header> ReadHeader(const std::string& path);
  static std::optional<std::vector<ReplaySerialize_ReplayData>> ReadStageData(const std::string& path,
                                                                              const ReplaySerialize_Header* header);

  // The same on bytes in memory; *error says why when there is no result.
  static std::optional<ReplaySerialize_Header> DecodeHeader(std::span<const std::uint8_t> file, std::string* error);
  static std::optional<std::vector<ReplaySerialize_ReplayData>> DecodeStageData(std::span<const std::uint8_t> file,
                                                                                const ReplaySerialize_Header& header,
                                                                                std::string* error);

  // The whole replay as playback wants it: stages sorted by id, each with its
  // score from the header's stage list.
  static ReplayInfo Assemble(const ReplaySerialize_Header& header, std::vector<ReplaySerialize_ReplayData> stages);

  static void XorBytes(std::span<std::uint8_t> bytes, std::uint8_t key);
};

}  // namespace qv

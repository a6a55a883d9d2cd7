#pragma once
// Shared by the saved-data fuzz targets: the first input byte picks whether
// the rest is a whole file (exercising the XOR and gzip layers) or plain JSON
// that is wrapped into a file the way the writers do, so the fuzzer reaches
// the JSON readers without having to forge gzip checksums.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/zip_codec.h"
#include "data/replay_serializer.h"
#include "engine/log.h"

namespace qv::fuzz {

inline void Quiet() {
  static const bool once = [] {
    eng::Log::SetConsole(false);
    return true;
  }();
  (void)once;
}

// The input after its mode byte; wrapped when the mode byte is odd.
struct Input {
  bool wrapped = false;
  std::span<const std::uint8_t> rest;
};
inline Input Split(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return {(data[0] & 1) != 0, std::span<const std::uint8_t>(data + 1, size - 1)};
}

inline std::vector<std::uint8_t> Gzip(std::span<const std::uint8_t> text) {
  return ZipCodec::GzipBytes(std::vector<std::uint8_t>(text.begin(), text.end()), 3);
}

// A replay file of the given header and data texts, laid out as written.
inline std::vector<std::uint8_t> ReplayFile(std::span<const std::uint8_t> header, std::span<const std::uint8_t> data) {
  const auto d = Gzip(data);
  const auto h = Gzip(header);
  const auto k = static_cast<std::uint8_t>(d.size() & 0xFF);
  const auto l = static_cast<std::uint32_t>(h.size());
  std::vector<std::uint8_t> out = {0xE9,
                                   k,
                                   static_cast<std::uint8_t>(l),
                                   static_cast<std::uint8_t>(l >> 8),
                                   static_cast<std::uint8_t>(l >> 16),
                                   static_cast<std::uint8_t>(l >> 24)};
  out.insert(out.end(), h.begin(), h.end());
  out.insert(out.end(), d.begin(), d.end());
  ReplaySerializer::XorBytes(std::span<std::uint8_t>(out).subspan(2), k);
  return out;
}

// A header that points at a data block of the given gzip length.
inline std::string HeaderFor(std::size_t dataLength) {
  return "{\"repVersion\":\"1\",\"planeType\":1,\"gameRank\":2,\"inputSourceType\":2,\"stageInfos\":[{\"stageID\":1,"
         "\"score\":5}],\"data\":{\"start\":0,\"length\":" +
         std::to_string(dataLength) + "}}";
}

}  // namespace qv::fuzz

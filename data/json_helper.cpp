#include "data/json_helper.h"

#include <fmt/format.h>

#include "core/encoding_util.h"

namespace qv {

namespace {

struct TooDeep {};

}  // namespace

eng::Json JsonHelper::Parse(std::string_view text, const eng::ReadOptions& options, int maxDepth) {
  // The callback sees every value with its depth; refusing at the first one
  // too deep keeps the parse from ever building the rest.
  auto guard = [maxDepth](int depth, eng::Json::parse_event_t event, eng::Json&) {
    const bool opens =
        event == eng::Json::parse_event_t::object_start || event == eng::Json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) throw TooDeep{};
    return true;
  };
  try {
    return eng::Json::parse(text.begin(), text.end(), guard);
  } catch (const TooDeep&) {
    throw eng::FieldError(options.source, "", fmt::format("JSON nests deeper than {0} levels", maxDepth));
  } catch (const eng::Json::exception& e) {
    std::string msg = e.what();
    if (auto close = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      msg.erase(0, close + 2);
    throw eng::FieldError(options.source, "", msg);
  }
}

std::string JsonHelper::DecodeUtf8(std::span<const std::uint8_t> bytes) {
  return EncodingUtil::GetUtf8NoBom().GetString(bytes);
}

}  // namespace qv

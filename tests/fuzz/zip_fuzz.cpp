// Zip reader: damaged or hostile archives give nothing, never a crash.
#include "core/zip_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] { qv::ZipCodec::SetMaxOutputSize(std::size_t{8} << 20); });
  qv::Bytes in(data, data + size);
  std::optional<std::string> message;
  auto out = qv::ZipCodec::UnzipBytes(in, message);
  if (out) qvfuzz::Require(qv::ZipCodec::UnzipBytes(qv::ZipCodec::ZipBytes(*out, "entry", 1)) == out);
  return 0;
}

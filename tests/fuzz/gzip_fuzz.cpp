// Gzip reader: damaged or hostile streams give nothing, never a crash; what
// it reads back survives a round trip through the writer.
#include "core/zip_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] { qv::ZipCodec::SetMaxOutputSize(std::size_t{8} << 20); });
  qv::Bytes in(data, data + size);
  std::optional<std::string> message;
  auto out = qv::ZipCodec::GunzipBytes(in, message);
  if (out) qvfuzz::Require(qv::ZipCodec::GunzipBytes(qv::ZipCodec::GzipBytes(*out, 1)) == out);
  return 0;
}

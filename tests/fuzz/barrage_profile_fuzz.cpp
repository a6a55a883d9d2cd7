// Barrage profiles through the resource loader, then the compiler.
#include "barrage/barrage_compiler.h"
#include "barrage/barrage_profile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] { qv::BarrageProfile::RegisterResourceType(); });
  auto profile = qvfuzz::LoadAs<qv::BarrageProfile>("Barrages/fuzz", ".json", data, size);
  if (profile) {
    qv::BarrageCompiler compiler;
    // It loaded, so it compiles.
    qvfuzz::Require(compiler.CompileEx(profile, false) != nullptr);
    (void)qv::BarrageDataUtil::GetFirstStartFrame(profile.get());
  }
  return 0;
}

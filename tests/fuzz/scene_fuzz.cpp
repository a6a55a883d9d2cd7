// Scene documents through the resource loader.
#include "engine/template.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] {});
  (void)qvfuzz::LoadAs<eng::SceneData>("Scenes/fuzz", ".json", data, size);
  return 0;
}

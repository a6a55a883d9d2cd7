// Object templates through the resource loader; what loads is built and
// torn down again.
#include "engine/game_object.h"
#include "engine/template.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] {});
  auto tpl = qvfuzz::LoadAs<eng::ObjectTemplate>("Prefabs/fuzz", ".json", data, size);
  if (tpl) eng::DestroyImmediate(tpl->Instantiate());
  return 0;
}

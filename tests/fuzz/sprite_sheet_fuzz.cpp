// Sprite sheets through the resource loader, against a real texture beside them.
#include <filesystem>

#include "engine/render/sprite.h"
#include "fuzz_support.h"

// Copies two placeholder textures into the work folder once, then loads each input as sprite sheet
// JSON from a path beside them; the result is dropped, since a refused sheet is as good as a
// loaded one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::SetUpOnce([] {
    const auto from = std::filesystem::path(QV_SOURCE_DIR) / "assets" / "Sprites";
    const auto to = qvfuzz::WorkDir() / "assets" / "Sprites";
    std::filesystem::create_directories(to);
    for (const char* png : {"placeholder_bullets.png", "placeholder_generic.png"})
      std::filesystem::copy_file(from / png, to / png, std::filesystem::copy_options::overwrite_existing);
  });
  (void)qvfuzz::LoadAs<eng::SpriteSheet>("Sprites/fuzz", ".json", data, size);
  return 0;
}

#include "windows/ui_manager.h"

#include "engine/render/renderer.h"

namespace qv {

eng::Vec2 UIManager::GetCanvasSize() const {
  eng::Canvas* canvas = rootCanvas.Get();
  if (!canvas) return eng::Renderer::Instance().ScreenSize();
  const eng::Rect pixels = canvas->PixelRect();
  const float scale = canvas->ScaleFactor();
  if (scale <= 0.0f) return pixels.Size();
  return {pixels.width / scale, pixels.height / scale};
}

}  // namespace qv

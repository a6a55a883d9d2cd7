#include "windows/ui_manager.h"

#include "engine/render/renderer.h"

namespace qv {

eng::Vec2 UIManager::GetCanvasSize() const { return eng::Renderer::Instance().ScreenSize(); }

}  // namespace qv

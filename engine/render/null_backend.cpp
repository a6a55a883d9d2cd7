/*
 * Turns passes, clears and batches into records that copy names, so they stay readable after the
 * textures and materials are gone. BeginFrame drops the previous records, while the count kept by
 * EndFrame runs on.
 */
#include "engine/render/null_backend.h"

namespace eng {

void NullBackend::BeginFrame(int, int) {
  draws_.clear();
  clears_.clear();
  passes_.clear();
}

void NullBackend::Execute(const RenderPass& pass) {
  const std::string target = pass.target ? pass.target->Name() : std::string();
  passes_.push_back(pass.cameraName);
  if (pass.clearColor || pass.clearDepth)
    clears_.push_back({target, pass.clearColor, pass.clearDepth, pass.clearValue});
  if (!pass.list) return;
  // RenderList::Build fills the batches, so a list not yet built adds its pass but no draws.
  for (const DrawBatch& b : pass.list->Batches()) {
    draws_.push_back({pass.cameraName, target, b.firstLayer, b.lastLayer, b.firstOrder, b.lastOrder, b.material->Name(),
                      b.material->GetShader() ? b.material->GetShader()->Name() : std::string(),
                      b.texture ? b.texture->Name() : std::string(), b.vertexCount, b.indexCount, b.itemCount});
  }
}

void NullBackend::ClearTarget(const RenderTexture* target, bool color, bool depth, const Color& value) {
  clears_.push_back({target ? target->Name() : std::string(), color, depth, value});
}

}  // namespace eng

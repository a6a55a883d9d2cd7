#pragma once
// The play field's render data: its two sprite shaders and the two shared
// sprite materials made from them, and the hand-over of the game's sorting
// layers and shaders to the engine at start-up.

#include <string_view>

namespace eng {
class Material;
}

namespace qv {

class StgMaterials {
 public:
  static constexpr std::string_view AlphaBlendShader = "STG/Common/AlphaBlend";
  static constexpr std::string_view AdditiveShader = "STG/Common/Addtive";

  // Hands SortingLayerNames and the two shaders to the engine. The game's
  // start-up calls it before anything draws; again changes nothing.
  static void InstallRenderData();

  // "STGAlphaBlend" for false, "STGAddtive" for true; made on first use and
  // kept for the whole process. Null (with an error line from the shader
  // lookup) only if the shader is missing.
  static eng::Material* Get(bool additive);
};

}  // namespace qv

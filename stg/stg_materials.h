#pragma once
// The two shared sprite materials of the play field.

namespace eng {
class Material;
}

namespace qv {

class StgMaterials {
 public:
  // "STGAlphaBlend" for false, "STGAddtive" for true; made on first use and
  // kept for the whole process. Null (with an error line from the shader
  // lookup) only if the shader is missing.
  static eng::Material* Get(bool additive);
};

}  // namespace qv

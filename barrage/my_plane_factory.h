#pragma once
// The player plane template of each character, loaded when a run needs it,
// and the creation of a plane from it (planes are not pooled).

#include <map>
#include <memory>

#include "engine/math_types.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "stg/game_types.h"

namespace qv {

class MyPlaneObject;

class MyPlaneFactory {
 public:
  // Loads nothing: every template comes with LoadPlane.
  eng::Routine LoadAll();
  // Ends at once when the character is loaded; a second load of a character
  // whose first is still under way waits for that one instead of reading again.
  eng::Routine LoadPlane(PlayerCharacter character);
  bool IsLoaded(PlayerCharacter character) const { return m_PlaneTemplateDic.count(character) != 0; }
  // Null when the character's template is not loaded.
  MyPlaneObject* CreatePlane(PlayerCharacter character, const eng::Vec3& position);
  static const char* PathOf(PlayerCharacter character);

 private:
  std::map<PlayerCharacter, std::shared_ptr<const eng::ObjectTemplate>> m_PlaneTemplateDic;
  std::map<PlayerCharacter, eng::ResourceRequestPtr<eng::ObjectTemplate>> loading_;
};

}  // namespace qv

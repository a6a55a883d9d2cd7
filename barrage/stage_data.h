#pragma once
// One stage of one difficulty, as authored: the barrage profiles whose root
// emitters play as stage emitters, the bosses and their arrival frames, the
// stage title, the music and the background scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "barrage/barrage_profile.h"
#include "barrage/barrage_template.h"
#include "engine/fields.h"
#include "engine/resources.h"
#include "stg/game_types.h"

namespace qv {

class BarrageCompiler;

struct StageBossInfo {
  TemplatePath templatePath;     // the boss body
  TemplatePath barrageTemplate;  // its life holder: lives and attacks
  std::int32_t startFrame = 0;
  bool IsSet() const { return !templatePath.empty() && !barrageTemplate.empty(); }
  static void Describe(eng::FieldList<StageBossInfo>& f);
};

struct StageBossLSCInfo {
  TemplatePath templatePath;
  TemplatePath barrageTemplate;
  bool IsSet() const { return !templatePath.empty() && !barrageTemplate.empty(); }
  static void Describe(eng::FieldList<StageBossLSCInfo>& f);
};

struct StageTitleInfo {
  TemplatePath templatePath;
  std::int32_t startFrame = 0;
  static void Describe(eng::FieldList<StageTitleInfo>& f);
};

struct StageData {
  std::vector<eng::ResourceRef<BarrageProfile>> stageProfiles;
  std::int32_t stageEmitterStartOffset = 0;
  StageBossInfo midBoss;
  StageBossInfo finalBoss;
  StageBossLSCInfo lscBoss;
  StageTitleInfo stageTitle;
  std::string bgmName;
  std::string bgSceneName;

  static void Describe(eng::FieldList<StageData>& f);
  static void RegisterResourceType();

  // One compiled profile per entry, numbered from 1 in list order. Every
  // profile is compiled before anything of the stage starts; one that does not
  // load or compile is left out (its loader logged the field path) and the
  // others keep their numbers.
  struct CompiledProfile {
    std::int32_t groupId = 0;
    std::shared_ptr<const BarrageTemplate> barrage;
  };
  std::vector<CompiledProfile> CompileProfiles(BarrageCompiler& compiler) const;
};

}  // namespace qv

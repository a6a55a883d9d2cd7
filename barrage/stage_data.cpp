/*
 * Ties the authored field names of a stage to its members, registers the stage as a loadable data
 * asset and compiles its barrage profiles into numbered groups.
 */
#include "barrage/stage_data.h"

#include "barrage/barrage_compiler.h"
#include "engine/log.h"

namespace qv {

void StageBossInfo::Describe(eng::FieldList<StageBossInfo>& f) {
  // The quoted names are the keys of the authored data and need not match the members, as here;
  // changing one cuts existing data off from its member.
  f.Add("template", &StageBossInfo::templatePath);
  f.Add("barrageTemplate", &StageBossInfo::barrageTemplate);
  f.Add("startFrame", &StageBossInfo::startFrame);
}

void StageBossLSCInfo::Describe(eng::FieldList<StageBossLSCInfo>& f) {
  f.Add("template", &StageBossLSCInfo::templatePath);
  f.Add("barrageTemplate", &StageBossLSCInfo::barrageTemplate);
}

void StageTitleInfo::Describe(eng::FieldList<StageTitleInfo>& f) {
  f.Add("template", &StageTitleInfo::templatePath);
  f.Add("startFrame", &StageTitleInfo::startFrame);
}

void StageData::Describe(eng::FieldList<StageData>& f) {
  f.Add("stageProfiles", &StageData::stageProfiles);
  f.Add("stageEmitterStartOffset", &StageData::stageEmitterStartOffset);
  f.Add("midBoss", &StageData::midBoss);
  f.Add("finalBoss", &StageData::finalBoss);
  f.Add("lscBoss", &StageData::lscBoss);
  f.Add("stageTitle", &StageData::stageTitle);
  f.Add("bgmName", &StageData::bgmName);
  f.Add("bgSceneName", &StageData::bgSceneName);
}

void StageData::RegisterResourceType() { eng::Resources::RegisterDataAsset<StageData>("StageData"); }

std::vector<StageData::CompiledProfile> StageData::CompileProfiles(BarrageCompiler& compiler) const {
  std::vector<CompiledProfile> out;
  for (std::size_t i = 0; i < stageProfiles.size(); ++i) {
    // Taken from the list position, not from the size of the result: when the second of three
    // entries fails, the groups are numbered 1 and 3.
    const auto groupId = static_cast<std::int32_t>(i + 1);
    std::shared_ptr<BarrageProfile> profile = stageProfiles[i].Get();
    // A profile that did not load is kept away from the compiler, and both kinds of failure end in
    // the same skip below.
    std::shared_ptr<const BarrageTemplate> barrage = profile ? compiler.Compile(profile) : nullptr;
    if (!barrage) {
      eng::Log::Error("StageData: stageProfiles[{0}] \"{1}\" did not load; its emitters are skipped", i,
                      stageProfiles[i].Path());
      continue;
    }
    out.push_back({groupId, std::move(barrage)});
  }
  return out;
}

}  // namespace qv

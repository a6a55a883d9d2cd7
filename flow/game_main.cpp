#include "flow/game_main.h"

#include "stg/stg_materials.h"

namespace qv {

void GameMain::Install(eng::AppConfig& config) {
  eng::Application::SetName(AppName);
  if (config.title.empty()) config.title = AppName;
  StgMaterials::InstallRenderData();
}

}  // namespace qv

/*
 * Sets the application's name, fills an empty window title, then installs render data and play
 * hooks.
 */
#include "flow/game_main.h"

#include "flow/play_hooks.h"
#include "stg/stg_materials.h"

namespace qv {

void GameMain::Install(eng::AppConfig& config) {
  eng::Application::SetName(AppName);
  if (config.title.empty()) config.title = AppName;
  StgMaterials::InstallRenderData();
  InstallPlayHooks();
}

}  // namespace qv

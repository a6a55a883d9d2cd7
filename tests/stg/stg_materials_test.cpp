/*
 * Checks what one install call gives the engine: the two shared materials with their shaders, and
 * the game's sorting layers. The registered data outlives a single test, so each test calls the
 * install itself and none depends on the order in which they run. The materials are then fetched
 * by flag, and the layers are read back by index.
 */
#include "stg/stg_materials.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "stg/sorting_order_counter.h"

namespace {

TEST(StgMaterials, TwoSharedMaterialsPickedByTheAdditiveFlag) {
  qv::StgMaterials::InstallRenderData();
  eng::Material* alpha = qv::StgMaterials::Get(false);
  eng::Material* add = qv::StgMaterials::Get(true);
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(alpha->Name(), "STGAlphaBlend");
  EXPECT_EQ(alpha->GetShader()->Name(), "STG/Common/AlphaBlend");
  EXPECT_EQ(add->Name(), "STGAddtive");
  EXPECT_EQ(add->GetShader()->Blend(), eng::BlendMode::Additive);
  EXPECT_EQ(qv::StgMaterials::Get(false), alpha);
}

// A renderer set up before start-up installed the shaders must not leave the materials null for good.
TEST(StgMaterials, AskedBeforeTheShadersExistTheyAreBuiltOnceInstalled) {
  (void)qv::StgMaterials::Get(false);
  (void)qv::StgMaterials::Get(true);
  // The two results above are dropped because they depend on whether an earlier test has already
  // installed the shaders.
  qv::StgMaterials::InstallRenderData();
  EXPECT_NE(qv::StgMaterials::Get(false), nullptr);
  EXPECT_NE(qv::StgMaterials::Get(true), nullptr);
}

// The engine knows only "Default" until the game hands its layers in.
TEST(StgMaterials, RenderDataPutsTheGameLayersAfterDefault) {
  qv::StgMaterials::InstallRenderData();
  // A repeated install must not append the layers again, or the count below would grow.
  qv::StgMaterials::InstallRenderData();
  ASSERT_EQ(eng::SortingLayers::Count(), 1 + int(qv::SortingLayerNames.size()));
  EXPECT_EQ(eng::SortingLayers::NameOf(0), "Default");
  for (std::size_t i = 0; i < qv::SortingLayerNames.size(); ++i)
    EXPECT_EQ(eng::SortingLayers::NameOf(int(i) + 1), qv::SortingLayerNames[i]);
  EXPECT_EQ(eng::Shader::Find(qv::StgMaterials::AlphaBlendShader)->Blend(), eng::BlendMode::Alpha);
  EXPECT_NE(eng::Shader::Find("Sprites/Default"), nullptr);
}

}  // namespace

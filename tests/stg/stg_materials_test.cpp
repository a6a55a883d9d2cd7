#include "stg/stg_materials.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"

#include <gtest/gtest.h>

namespace {

TEST(StgMaterials, TwoSharedMaterialsPickedByTheAdditiveFlag) {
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

}  // namespace

/*
 * Builds cameras, sprite renderers and mesh renderers on game objects, runs whole engine frames
 * and checks what reached the backend. The fixture installs a null backend that records draws,
 * passes and clears instead of producing pixels, and keeps a pointer to it for the assertions. A
 * test sets up a scene, calls engine.Frame(), then reads the records, which describe the latest
 * frame. Layers, materials and property blocks decide how many draws the renderers merge into.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/transform.h"

namespace {

using eng::Camera;
using eng::GameObject;
using eng::NullBackend;
using eng::Renderer;
using eng::SpriteRenderer;

// The engine scope is declared first, so it is constructed before the texture, sprite and
// materials and destroyed after them.
struct RenderComponents : ::testing::Test {
  eng::EngineTestScope engine;
  // Borrowed: the Renderer owns the backend, so this pointer is valid only between SetUp and
  // TearDown.
  NullBackend* null = nullptr;
  std::shared_ptr<eng::Texture> tex =
      std::make_shared<eng::Texture>("sheet", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
  std::shared_ptr<eng::Sprite> sprite = std::make_shared<eng::Sprite>("dot", tex, eng::Rect{0, 0, 8, 8});
  eng::Material alpha{eng::Shader::Find("STG/Common/AlphaBlend"), "STGAlphaBlend"};
  eng::Material additive{eng::Shader::Find("STG/Common/Addtive"), "STGAddtive"};

  void SetUp() override {
    auto b = std::make_unique<NullBackend>();
    // The raw pointer has to be taken before the move, which leaves b empty.
    null = b.get();
    Renderer::Instance().SetBackend(std::move(b));
  }
  void TearDown() override { Renderer::Instance().SetBackend(nullptr); }

  // The camera stands at z -10 looking towards the sprites at z 0. An orthographic size of 224 is
  // half the height, so the view is 448 units tall.
  Camera* MakeCamera(const char* name, float depth) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(224);
    cam->SetDepth(depth);
    return cam;
  }
  // The renderer keeps the material pointer itself, not a copy, so m must outlive the frames that
  // draw it.
  SpriteRenderer* MakeSprite(const char* name, const char* layer, int order, eng::Material* m) {
    auto* go = GameObject::Create(name);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    sr->SetSharedMaterial(m);
    return sr;
  }
};

TEST_F(RenderComponents, EachFrameDrawsWhatIsEnabledAndActiveInOrder) {
  auto* cam = MakeCamera("Main Camera", 0);
  cam->SetMain(true);
  auto* enemy = MakeSprite("enemy", "enemy", 0, &alpha);
  auto* glow = MakeSprite("glow", "bullet_highlight", 1, &additive);
  auto* bullet = MakeSprite("bullet", "bullet_normal", 1, &alpha);
  auto* bullet2 = MakeSprite("bullet2", "bullet_normal", 2, &alpha);

  // The layers come out as enemy, bullet_highlight, bullet_normal, not in creation order. The two
  // bullets share material, texture and layer, so four sprites make three draws.
  engine.Frame();
  ASSERT_EQ(null->Draws().size(), 3u);
  EXPECT_EQ(null->Draws()[0].firstLayer, eng::SortingLayers::IndexOf("enemy"));
  EXPECT_EQ(null->Draws()[1].material, "STGAddtive");
  EXPECT_EQ(null->Draws()[2].itemCount, 2u);
  EXPECT_EQ(null->Draws()[2].camera, "Main Camera");

  // Switching off the component and deactivating its object must both take a sprite out of the
  // frame.
  enemy->SetEnabled(false);
  glow->GetGameObject()->SetActive(false);
  bullet2->SetSortingLayerName("bullet_highlight");
  engine.Frame();
  // Two layers, one material, one texture, nothing between them: one draw.
  ASSERT_EQ(null->Draws().size(), 1u);
  EXPECT_EQ(null->Draws()[0].firstLayer, eng::SortingLayers::IndexOf("bullet_highlight"));
  EXPECT_EQ(null->Draws()[0].lastLayer, eng::SortingLayers::IndexOf("bullet_normal"));
  EXPECT_EQ(null->Draws()[0].itemCount, 2u);

  eng::Destroy(bullet->GetGameObject());
  eng::DestroyImmediate(bullet2->GetGameObject());
  engine.Frame();
  EXPECT_TRUE(null->Draws().empty());
  engine.Frame();
  // The count covers renderers that are switched off too, so it is 2 while nothing is drawn.
  EXPECT_EQ(Renderer::Instance().RenderableCount(), 2u);  // enemy and glow still exist
}

TEST_F(RenderComponents, CamerasFollowTheirTransformsDepthAndCulling) {
  auto* main = MakeCamera("Main Camera", 0);
  main->SetMain(true);
  // Bit n of the mask admits render layer n: this camera sees layer 0, where the plane is, and
  // BgCamera sees layer 8, where the ground is put.
  main->SetCullingMask(1u << 0);
  // Depth -1 puts this pass before the main camera's, although it is created later.
  auto* bg = MakeCamera("BgCamera", -1);
  bg->SetCullingMask(1u << 8);
  bg->SetTargetTexture(std::make_shared<eng::RenderTexture>("BackgroundRT", 64, 64));
  bg->SetClearFlags(eng::CameraClearFlags::DepthOnly);
  auto* off = MakeCamera("Off", 5);
  off->SetEnabled(false);
  auto* ground = MakeSprite("ground", "Default", 0, &alpha);
  ground->SetRenderLayer(8);
  MakeSprite("plane", "player", 0, &alpha);

  EXPECT_EQ(Camera::GetMain(), main);
  Renderer::Instance().SetScreenSize(384, 448);
  // The camera reads its transform when it converts.
  EXPECT_NEAR(main->WorldToScreenPoint({0, -160, 0}).y, 64, 1e-3f);
  // The view is 448 units over 448 pixels, one pixel per unit, so y is world y minus camera y plus
  // 224: first -160 + 224 = 64, now -160 - 100 + 224 = -36.
  main->GetTransform()->SetPosition({0, 100, -10});
  EXPECT_NEAR(main->WorldToScreenPoint({0, -160, 0}).y, 224 - 260, 1e-3f);
  main->GetTransform()->SetPosition({0, 0, -10});
  const eng::Ray ray = main->ScreenPointToRay({192, 224});
  EXPECT_NEAR(ray.origin.x, 0, 1e-3f);

  engine.Frame();
  // The disabled camera gets no pass, whatever its depth.
  ASSERT_EQ(null->Passes(), (std::vector<std::string>{"BgCamera", "Main Camera"}));
  ASSERT_EQ(null->Draws().size(), 2u);
  EXPECT_EQ(null->Draws()[0].target, "BackgroundRT");
  EXPECT_EQ(null->Draws()[1].target, "");
  ASSERT_EQ(null->Clears().size(), 2u);
  EXPECT_FALSE(null->Clears()[0].color);  // depth only
  EXPECT_TRUE(null->Clears()[1].color);

  main->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::GetMain(), nullptr);
}

TEST_F(RenderComponents, BentLaserMeshesWithTheirOwnColours) {
  MakeCamera("Main Camera", 0);
  auto mesh = std::make_shared<eng::Mesh>("BendLaserMesh");
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  mesh->uv = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  mesh->triangles = {0, 2, 1, 1, 2, 3};
  // The vertices are written straight into the field, so the bounds are refreshed by hand;
  // GetBounds is checked against them further down.
  mesh->RecalculateBounds();
  auto laser = [&](eng::Color c, int order) {
    auto* go = GameObject::Create("laser");
    go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
    auto* mr = go->AddComponent<eng::MeshRenderer>();
    mr->SetSharedMaterial(&additive);
    mr->SetSortingLayerName("bullet_highlight");
    mr->SetSortingOrder(order);
    // The block is a local that ends with the lambda, yet its colour can be read back from the
    // renderer later, so the values are kept there.
    eng::MaterialPropertyBlock block;
    block.SetMainTexture(tex);
    block.SetMainColor(c);
    mr->SetPropertyBlock(block);
    return mr;
  };
  auto* red = laser(eng::Color(1, 0, 0, 1), 1);
  laser(eng::Color(1, 0, 0, 1), 2);
  laser(eng::Color(0, 0, 1, 1), 3);
  engine.Frame();
  // The two red lasers hold equal values in separate blocks and merge. The blue one differs and
  // gets a draw of its own, with the mesh's 4 vertices.
  ASSERT_EQ(null->Draws().size(), 2u);
  EXPECT_EQ(null->Draws()[0].itemCount, 2u);
  EXPECT_EQ(null->Draws()[0].texture, "sheet");
  EXPECT_EQ(null->Draws()[1].vertexCount, 4u);

  red->GetTransform()->SetPosition({10, 20, 0});
  const eng::Bounds b = red->GetBounds();
  EXPECT_EQ(b.Min(), eng::Vec3(10, 20, 0));
  EXPECT_EQ(b.Max(), eng::Vec3(11, 21, 0));

  eng::MaterialPropertyBlock read;
  red->GetPropertyBlock(read);
  EXPECT_EQ(read.MainColor(), eng::Color(1, 0, 0, 1));
  // All three lasers share this mesh, so one Clear empties them together.
  mesh->Clear();
  engine.Frame();
  EXPECT_TRUE(null->Draws().empty());  // nothing to draw, nothing drawn
}

TEST_F(RenderComponents, MaterialInstancesAndSpriteBounds) {
  auto* a = MakeSprite("a", "enemy", 0, &alpha);
  auto* b = MakeSprite("b", "enemy", 0, &alpha);
  // The first call gives this renderer a material of its own; from then on changes to it reach
  // neither alpha nor the other sprite.
  eng::Material* own = a->GetMaterialInstance();
  ASSERT_NE(own, &alpha);
  EXPECT_EQ(a->GetMaterialInstance(), own);  // made once
  own->SetMainTextureOffset({0.5f, 0});
  EXPECT_EQ(alpha.MainTextureOffset(), eng::Vec2(0, 0));
  EXPECT_EQ(b->GetSharedMaterial(), &alpha);
  EXPECT_EQ(own->GetShader()->Name(), "STG/Common/AlphaBlend");

  a->GetTransform()->SetPosition({100, 50, 0});
  a->GetTransform()->SetLocalScale({2, 3, 1});
  const eng::Bounds bounds = a->GetBounds();
  EXPECT_EQ(bounds.center, eng::Vec3(100, 50, 0));
  // The sprite is 8 x 8 units, so its half size of 4 x 4 scaled by 2 and 3 gives 8 x 12. It is
  // flat, so the depth is 0.
  EXPECT_EQ(bounds.extents, eng::Vec3(8, 12, 0));

  eng::LogCapture cap;
  // An unknown layer name falls back to Default and is named in the log. The capture has to be in
  // place before this call.
  a->SetSortingLayerName("bullet_nromal");
  EXPECT_EQ(a->GetSortingLayerName(), "Default");
  EXPECT_TRUE(cap.Contains("bullet_nromal"));
}

TEST_F(RenderComponents, SheetsAndTexturesLoadAsResources) {
  eng::Resources::SetRoot(std::string(QV_SOURCE_DIR) + "/assets");
  auto sheet = eng::Resources::Load<eng::SpriteSheet>("Sprites/placeholder_generic");
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->Find("plane"));
  // Comparing shared pointers compares addresses, so an equal sheet loaded a second time would
  // fail here.
  EXPECT_EQ(eng::Resources::Load<eng::SpriteSheet>("Sprites/placeholder_generic"), sheet);  // cached
  eng::Resources::SetRoot({});
}

}  // namespace

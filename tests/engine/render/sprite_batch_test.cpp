// Batched sprites must draw exactly what the same sprites draw one by one:
// two copies of one scene, one with some of its renderers batched, are drawn
// by two cameras in the same frames and their streams compared byte for byte.

#include "engine/render/sprite_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "engine/transform.h"

namespace {

using eng::GameObject;
using eng::Renderer;
using eng::SpriteRenderer;
using eng::Vec3;

// Keeps each camera's streams of the last frame.
class RecordingBackend : public eng::NullBackend {
 public:
  // Holds copies, so the two cameras' streams can still be compared once the frame's passes are
  // over.
  struct Stream {
    std::vector<eng::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<eng::DrawBatch> batches;
  };
  // Streams are keyed by camera name, so a pass replaces what the same camera left before. The
  // arrays are cut to what the batches cover: the index count is where the last batch ends, for
  // example firstIndex 6 plus indexCount 12 gives 18, and the vertex count is the sum over the
  // batches. This relies on the last batch ending furthest along and on vertices being stored
  // without gaps from the start.
  void Execute(const eng::RenderPass& pass) override {
    NullBackend::Execute(pass);
    Stream& s = streams[pass.cameraName];
    s.batches = pass.list->Batches();
    const eng::DrawBatch* last = s.batches.empty() ? nullptr : &s.batches.back();
    const std::size_t indexCount = last ? last->firstIndex + last->indexCount : 0;
    s.indices.assign(pass.list->Indices().begin(), pass.list->Indices().begin() + std::ptrdiff_t(indexCount));
    std::size_t vertexCount = 0;
    for (const eng::DrawBatch& b : s.batches) vertexCount += b.vertexCount;
    s.vertices.assign(pass.list->Vertices().begin(), pass.list->Vertices().begin() + std::ptrdiff_t(vertexCount));
  }
  std::map<std::string, Stream> streams;
};

struct SpriteBatchDraw : ::testing::Test {
  eng::EngineTestScope engine;
  // Not owned: the renderer takes the backend in SetUp, and this pointer is valid until TearDown
  // replaces it.
  RecordingBackend* backend = nullptr;
  std::shared_ptr<eng::Texture> sheet =
      std::make_shared<eng::Texture>("sheet", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
  std::shared_ptr<eng::Texture> other =
      std::make_shared<eng::Texture>("other", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
  std::shared_ptr<eng::Sprite> dot = std::make_shared<eng::Sprite>("dot", sheet, eng::Rect{0, 0, 8, 8});
  std::shared_ptr<eng::Sprite> ring =
      std::make_shared<eng::Sprite>("ring", sheet, eng::Rect{8, 0, 8, 6}, eng::Vec2{0.25f, 0.7f});
  std::shared_ptr<eng::Sprite> star = std::make_shared<eng::Sprite>("star", other, eng::Rect{0, 0, 16, 16});
  eng::Material glow{eng::Shader::Find("Sprites/Default"), "Glow"};

  // Scene 0 draws on object layer 1 (some renderers batched), scene 1 on
  // layer 2 (none batched); each camera sees one.
  struct Scene {
    GameObject* holder = nullptr;
    GameObject* parent = nullptr;
    std::vector<SpriteRenderer*> sprites;
  };
  Scene scenes[2];

  void SetUp() override {
    auto b = std::make_unique<RecordingBackend>();
    backend = b.get();
    Renderer::Instance().SetBackend(std::move(b));
    for (int s = 0; s < 2; ++s) {
      auto* go = GameObject::Create(s == 0 ? "batched" : "plain");
      go->GetTransform()->SetPosition({0, 0, -10});
      auto* cam = go->AddComponent<eng::Camera>();
      cam->SetOrthographicSize(224);
      // Scene 0's camera gets mask 1 << 1 = 2 and scene 1's 1 << 2 = 4, matching the layers s + 1
      // that Add gives the renderers. If the two drifted apart, a camera would see the other scene
      // or nothing.
      cam->SetCullingMask(1u << (s + 1));
      scenes[s].holder = GameObject::Create("holder");
      scenes[s].parent = GameObject::Create("parent");
      scenes[s].parent->GetTransform()->SetParent(scenes[s].holder->GetTransform(), false);
    }
  }
  void TearDown() override { Renderer::Instance().SetBackend(nullptr); }

  // Made in pairs, so the two scenes' renderers register in the same order.
  void Add(int count, const std::function<void(SpriteRenderer*, int)>& dress, bool underParent = false,
           bool batched = true) {
    for (int i = 0; i < count; ++i)
      for (int s = 0; s < 2; ++s) {
        Scene& sc = scenes[s];
        auto* go = GameObject::Create("sprite");
        go->GetTransform()->SetParent((underParent ? sc.parent : sc.holder)->GetTransform(), false);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetRenderLayer(s + 1);
        r->SetSprite(dot);
        r->SetSortingLayerName("Default");
        // The index is the number of sprites the scene already holds, so it runs on across calls:
        // after Add(3, ...) a further Add(12, ...) passes 3 to 14. Both scenes get the same index,
        // which keeps each pair alike.
        dress(r, int(sc.sprites.size()));
        // Comes after dress, so batching is switched on with the sprite, layer and order already
        // in place.
        if (s == 0 && batched) r->SetBatched(true);
        sc.sprites.push_back(r);
      }
  }
  // The same change to both scenes.
  void Both(const std::function<void(Scene&)>& change) {
    for (Scene& s : scenes) change(s);
  }

  // Draws one frame through the renderer alone, without a full engine frame, and compares the two
  // streams from it. A failed ASSERT leaves this function but not the calling test, so later steps
  // still run; the trace names the step that failed.
  void ExpectSameDraws(const char* when) {
    Renderer::Instance().RenderFrame();
    const auto& a = backend->streams["batched"];
    const auto& b = backend->streams["plain"];
    SCOPED_TRACE(when);
    // Two empty streams would compare equal and prove nothing.
    ASSERT_FALSE(b.batches.empty());
    ASSERT_EQ(a.batches.size(), b.batches.size());
    for (std::size_t i = 0; i < a.batches.size(); ++i) {
      const eng::DrawBatch &x = a.batches[i], &y = b.batches[i];
      EXPECT_EQ(x.material, y.material) << "draw " << i;
      EXPECT_EQ(x.texture, y.texture) << "draw " << i;
      // Compares just the presence of a property block, since each scene's renderer is given a
      // block of its own.
      EXPECT_EQ(x.properties != nullptr, y.properties != nullptr) << "draw " << i;
      EXPECT_EQ(std::make_tuple(x.firstLayer, x.lastLayer, x.firstOrder, x.lastOrder),
                std::make_tuple(y.firstLayer, y.lastLayer, y.firstOrder, y.lastOrder))
          << "draw " << i;
      EXPECT_EQ(std::make_tuple(x.firstIndex, x.indexCount, x.vertexCount, x.itemCount),
                std::make_tuple(y.firstIndex, y.indexCount, y.vertexCount, y.itemCount))
          << "draw " << i;
    }
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    // Compares bytes, not floats: 0.0f == -0.0f holds but their bytes differ, so a batch that
    // changes the sign of a zero is caught. The first differing vertex ends the check.
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
      ASSERT_EQ(std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(eng::Vertex)), 0)
          << "vertex " << i << ": " << a.vertices[i].x << "," << a.vertices[i].y << " vs " << b.vertices[i].x << ","
          << b.vertices[i].y;
  }
};

TEST_F(SpriteBatchDraw, MixedSceneDrawsTheSameStreamAsOneByOne) {
  // Orders interleave and tie between batched and unbatched renderers, on
  // two sorting layers, with two materials and two textures.
  const int bulletNormal = eng::SortingLayers::IndexOf("bullet_normal");
  const int enemy = eng::SortingLayers::IndexOf("enemy");
  // Spreads x over -39 to 39 and y over -22 to 22. Some sprites land on zero: number 17 has 17 % 7
  // = 3 and 17 % 5 = 2, which puts it exactly at the origin.
  auto place = [](SpriteRenderer* r, int i) {
    r->GetTransform()->SetPosition({float(i % 7) * 13.0f - 39.0f, float(i % 5) * 11.0f - 22.0f, 0.0f});
  };
  // Unbatched ones registered before and after the batched ones, tying
  // with some of them.
  auto loose = [&](SpriteRenderer* r, int i) {
    place(r, i);
    r->SetSortingLayerIndex(i % 2 ? enemy : bulletNormal);
    r->SetSortingOrder(i % 4);
    if (i % 3 == 0) r->SetSprite(star);
  };
  Add(3, loose, false, false);
  // Here i runs from 3 to 14, so the orders i / 4 cover 0 to 3, the same range as i % 4 in loose,
  // which makes the ties.
  Add(12, [&](SpriteRenderer* r, int i) {
    place(r, i);
    r->SetSortingLayerIndex(i % 3 == 0 ? enemy : bulletNormal);
    r->SetSortingOrder(i / 4);
    if (i % 4 == 1) r->SetSprite(ring);
    if (i % 5 == 2) r->SetSharedMaterial(&glow);
    if (i % 6 == 3) r->SetColor({1.0f, 0.5f, 0.25f, 0.75f});
  });
  Add(4, loose, false, false);
  Add(
      4,
      [&](SpriteRenderer* r, int i) {
        // Here i is 19 to 22. All four have order 1 on one layer, so they tie with one another and
        // with batched sprites 4, 5 and 7, whose i / 4 is also 1.
        r->GetTransform()->SetLocalPosition({float(i) * 5.0f, 3.0f, 0.0f});
        r->SetSortingLayerIndex(bulletNormal);
        r->SetSortingOrder(1);
      },
      true);
  ExpectSameDraws("first frame");
  // Twelve batched sprites were put on bullet_normal and four on enemy. Without these checks the
  // comparison could pass with nothing batched at all.
  EXPECT_GT(Renderer::Instance().BatchFor(bulletNormal).MemberCount(), 4u);
  EXPECT_GT(Renderer::Instance().BatchFor(enemy).MemberCount(), 2u);

  // Moves across the axes (through exact and negative zeros), turns, flips
  // and scales.
  Both([](Scene& s) {
    // Sprite 2 shows how a negative zero arises: it was placed at (-13, 0), and the i % 4 == 2
    // case moves it to (-12.5, -0.0).
    for (std::size_t i = 0; i < s.sprites.size(); ++i) {
      eng::Transform* t = s.sprites[i]->GetTransform();
      const Vec3 p = t->GetPosition();
      if (i % 4 == 0) t->SetPosition({-p.x, p.y, 0.0f});
      if (i % 4 == 1) t->SetPosition({0.0f, -0.0f, 0.0f});
      if (i % 4 == 2) t->SetPosition({p.x + 0.5f, -p.y, -0.0f});
      if (i % 5 == 0) t->SetEulerAngles({0, 0, 90.0f * float(i % 3)});
      if (i % 6 == 1) t->SetLocalScale({-1.0f, 2.0f, 1.0f});
    }
  });
  ExpectSameDraws("after moving, turning and flipping");
  Both([](Scene& s) {
    for (std::size_t i = 0; i < s.sprites.size(); ++i) {
      eng::Transform* t = s.sprites[i]->GetTransform();
      // Read once, before both moves, so the second call fully replaces the first: a batch that
      // kept the first position would be 1.25 off in x.
      const Vec3 p = t->GetPosition();
      t->SetPosition({p.y - 1.0f, -p.x, 0.0f});
      t->SetPosition({p.y + 0.25f, -p.x, 0.0f});  // twice between frames
    }
  });
  ExpectSameDraws("after moving twice");

  // The parent moves and turns, then goes back to the identity.
  Both([](Scene& s) {
    s.parent->GetTransform()->SetPosition({7, -3, 0});
    s.parent->GetTransform()->SetEulerAngles({0, 0, 30});
  });
  ExpectSameDraws("under a moved parent");
  Both([](Scene& s) {
    s.parent->GetTransform()->SetPosition({0, 0, 0});
    s.parent->GetTransform()->SetRotation(eng::Quat(1, 0, 0, 0));
    s.sprites.back()->GetTransform()->SetLocalPosition({-4, -4, 0});
  });
  ExpectSameDraws("back under an identity parent");

  // Setters: colour, sprites on the same and another texture, flips,
  // orders (ties included), layers, materials, property values.
  Both([&](Scene& s) {
    // Sprites 0 to 2 and 15 to 18 are unbatched, 3 to 14 and 19 to 22 batched, so the setters
    // below touch both kinds.
    auto& v = s.sprites;
    v[0]->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    v[2]->SetSprite(ring);
    v[4]->SetSprite(star);
    v[6]->SetFlipX(true);
    v[8]->SetFlipY(true);
    v[10]->SetSortingOrder(-5);
    v[12]->SetSortingOrder(2);
    // Sprite 14 began on bullet_normal, so a batched renderer changes sorting layer here.
    v[14]->SetSortingLayerIndex(enemy);
    v[16]->SetSharedMaterial(&glow);
    v[18]->SetSharedMaterial(static_cast<eng::Material*>(nullptr));
    eng::MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    v[20]->SetPropertyBlock(block);
  });
  ExpectSameDraws("after the setters");

  // Hidden in four ways; a destroyed one draws nothing from the call on.
  Both([](Scene& s) {
    auto& v = s.sprites;
    v[1]->SetEnabled(false);
    v[3]->GetGameObject()->SetActive(false);
    v[5]->SetSprite(nullptr);
    s.parent->SetActive(false);
    // The pointer stays in the vector until the erase that follows engine.Frame(), so slot 7 must
    // not be touched in between.
    eng::Destroy(v[7]->GetGameObject());
  });
  ExpectSameDraws("with some hidden and one being destroyed");
  engine.Frame();
  Both([](Scene& s) {
    auto& v = s.sprites;
    v[1]->SetEnabled(true);
    v[3]->GetGameObject()->SetActive(true);
    v[5]->SetSprite(v[9]->GetSprite());
    s.parent->SetActive(true);
    // Done last, since the erase moves the later sprites down one slot and v[9] above still means
    // the old index.
    v.erase(v.begin() + 7);
  });
  ExpectSameDraws("shown again");
}

TEST_F(SpriteBatchDraw, ManySpawnsAndDespawnsKeepTheOrder) {
  // Pool-like churn: objects switch off and on with new, rising orders,
  // while a few unbatched sprites sit between them.
  const int layer = eng::SortingLayers::IndexOf("bullet_normal");
  int next = 0;
  Add(300, [&](SpriteRenderer* r, int i) {
    r->GetTransform()->SetPosition({float(i % 40) * 9.0f - 180.0f, float(i / 40) * 9.0f - 100.0f, 0.0f});
    r->SetSortingLayerIndex(layer);
    r->SetSortingOrder(i / 2);
    if (i % 7 == 0) r->SetSprite(ring);
  });
  // The first order above the 0 to 149 handed out by i / 2.
  next = 150;
  Add(
      5,
      [&](SpriteRenderer* r, int i) {
        r->SetSortingLayerIndex(layer);
        r->SetSortingOrder(i * 30);
      },
      false, false);
  ExpectSameDraws("first frame");
  for (int round = 0; round < 6; ++round) {
    Both([&, round](Scene& s) {
      // Slot i * 2 % 300 reaches even sprites alone and can come round twice: in round 1 both i =
      // 1 and i = 151 give sprite 2. The second call then finds it already off.
      for (std::size_t i = std::size_t(round); i < 300; i += 3)
        s.sprites[i * 2 % 300]->GetGameObject()->SetActive(false);
    });
    ExpectSameDraws("after despawns");
    // Frozen before Both runs, because the lambda writes next at its end; starting from next
    // directly would give the second scene higher orders than the first.
    const int base = next;
    Both([&, round, base](Scene& s) {
      int order = base;
      for (std::size_t i = std::size_t(round); i < 300; i += 3) {
        SpriteRenderer* r = s.sprites[i * 2 % 300];
        r->GetGameObject()->SetActive(true);
        // Round 0 has base 150, so its orders start at 150 - 200 + 150 = 100 and reach 199,
        // overlapping those in use. Round 1 has base 250 and hands out 250 to 349. A sprite
        // visited twice keeps the later order.
        r->SetSortingOrder(round % 2 ? order++ : base - 200 + order++);
        eng::Transform* t = r->GetTransform();
        t->SetPosition(t->GetPosition() + Vec3(0.5f, -0.25f, 0.0f));
      }
      next = order;
    });
    ExpectSameDraws("after respawns");
  }
}

TEST_F(SpriteBatchDraw, MeshesAmongBatchedSpritesShiftTheirIndicesOnlyWhileDrawn) {
  // A quad-sized mesh with its own triangle order first and a triangle
  // between the sprites: the quads' indices move while they draw, and
  // return to the plain pattern once they are gone.
  const int layer = eng::SortingLayers::IndexOf("bullet_normal");
  Add(40, [&](SpriteRenderer* r, int i) {
    r->GetTransform()->SetPosition({float(i % 8) * 20.0f - 80.0f, float(i / 8) * 20.0f - 50.0f, 0.0f});
    r->SetSortingLayerIndex(layer);
    r->SetSortingOrder(i);
  });
  auto quad = std::make_shared<eng::Mesh>("quad");
  quad->vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
  quad->triangles = {0, 2, 1, 1, 2, 3};
  auto tri = std::make_shared<eng::Mesh>("tri");
  // Three vertices and three indices, so quads after it in the stream are no longer a whole number
  // of quads from the start.
  tri->vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  tri->triangles = {0, 1, 2};
  std::vector<GameObject*> meshes;
  // Each scene gets the quad first, at order -1 below all the sprites, then the triangle at order
  // 17, tied with sprite 17.
  for (int s = 0; s < 2; ++s)
    for (auto& [mesh, order] : {std::pair{quad, -1}, std::pair{tri, 17}}) {
      auto* go = GameObject::Create("mesh");
      go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
      auto* mr = go->AddComponent<eng::MeshRenderer>();
      mr->SetRenderLayer(s + 1);
      mr->SetSortingLayerIndex(layer);
      mr->SetSortingOrder(order);
      meshes.push_back(go);
    }
  ExpectSameDraws("with the meshes");
  // Nothing changes between these two frames, so the second one checks a stream drawn with no
  // setter call since the last.
  ExpectSameDraws("with the meshes again");
  for (GameObject* go : meshes) go->SetActive(false);
  ExpectSameDraws("without the meshes");
  ExpectSameDraws("without the meshes again");
  for (GameObject* go : meshes) go->SetActive(true);
  ExpectSameDraws("with the meshes back");
}

}  // namespace

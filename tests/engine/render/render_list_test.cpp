/*
 * Checks how a render list turns submitted sprites and meshes into few draw calls. Items are added
 * in any order; Build sorts them by layer and then order, groups equal ones by material and
 * texture, and merges neighbouring items into batches over shared vertex and index arrays. The
 * tests read those batches and arrays after Build, or pass the list to a null backend and read its
 * recorded draws. Draws point at sprites, meshes, materials and property blocks owned by the test,
 * so these must outlive the list's use.
 */
#include "engine/render/render_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/log.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace {

using eng::DrawBatch;
using eng::Material;
using eng::RenderList;
using eng::Shader;
using eng::SortingLayers;
using eng::SpriteDraw;

// Members are initialised in the order written, so the textures must stay above the sprites that
// take them. The bullet and rice sprites are cut from the same sheet and can share a draw; foreign
// is on another texture and cannot.
struct RenderListTest : ::testing::Test {
  std::shared_ptr<eng::Texture> sheet =
      std::make_shared<eng::Texture>("sheet", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
  std::shared_ptr<eng::Texture> other =
      std::make_shared<eng::Texture>("other", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  eng::Sprite bullet{"bullet", sheet, {0, 0, 16, 16}};
  eng::Sprite rice{"rice", sheet, {16, 0, 8, 16}};
  eng::Sprite foreign{"foreign", other, {0, 0, 8, 8}};
  Material alpha{Shader::Find("STG/Common/AlphaBlend"), "STGAlphaBlend"};
  Material additive{Shader::Find("STG/Common/Addtive"), "STGAddtive"};

  // Keeps only the addresses of s and m, so temporaries must not be passed.
  SpriteDraw Draw(const eng::Sprite& s, const Material& m, const char* layer, int order, float x = 0) {
    SpriteDraw d;
    d.sprite = &s;
    d.material = &m;
    d.layer = SortingLayers::IndexOf(layer);
    d.order = order;
    d.world = glm::translate(eng::Mat4(1.0f), eng::Vec3(x, 0, 0));
    return d;
  }
};

TEST(SortingLayersTable, GameLayersInDrawOrderAfterDefault) {
  const char* game[] = {"bg_normal",
                        "bg_highlight",
                        "bg2_highlight",
                        "bg2_normal",
                        "boss",
                        "bullet_player",
                        "player",
                        "enemy",
                        "item_normal",
                        "bullet_trail_highlight",
                        "bullet_highlight",
                        "bullet_highlight2",
                        "effect_highlight",
                        "player_spell_normal",
                        "player_spell_hightlight",
                        "item_highlight",
                        "bullet_trail_normal",
                        "bullet_normal",
                        "bullet_normal2",
                        "enemy_fg",
                        "effect_normal",
                        "effect_fg",
                        "player_hitpoint"};
  ASSERT_EQ(SortingLayers::Count(), 24);
  EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
  // Default takes index 0, so each game layer sits one past its place in the array: bullet_normal
  // is entry 17 and has index 18. The spellings are lookup keys and must match the table letter
  // for letter.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(SortingLayers::IndexOf(game[i]), i + 1) << game[i];
  EXPECT_EQ(SortingLayers::NameOf(18), "bullet_normal");
  // An index outside the table gives an empty name.
  EXPECT_EQ(SortingLayers::NameOf(99), "");

  eng::LogCapture cap;
  EXPECT_EQ(SortingLayers::IndexOf("bullet_Normal"), -1);  // names are case-sensitive
  EXPECT_EQ(SortingLayers::Resolve("no_such_layer"), SortingLayers::kDefault);
  EXPECT_EQ(SortingLayers::Resolve("no_such_layer"), SortingLayers::kDefault);
  // One failed IndexOf and two Resolve calls with the same bad name leave a single warning between
  // them, so a name used on each frame does not flood the log.
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);
}

TEST_F(RenderListTest, SortsByLayerThenOrderAndMergesRuns) {
  eng::NullBackend backend;
  RenderList list;
  // Submitted scrambled: layers must come out back to front, orders ascending.
  list.AddSprite(Draw(bullet, alpha, "bullet_normal", -32767));
  list.AddSprite(Draw(bullet, additive, "bullet_highlight", -32766));
  list.AddSprite(Draw(bullet, alpha, "enemy", 5));
  list.AddSprite(Draw(rice, alpha, "bullet_normal", -32768));
  list.AddSprite(Draw(bullet, additive, "bullet_highlight", -32768));
  list.AddSprite(Draw(bullet, alpha, "enemy", -5));
  list.AddSprite(Draw(bullet, alpha, "bullet_normal", 100));

  eng::CameraView cam;
  backend.BeginFrame(100, 100);
  // Sorting and merging happen here, so it has to run before the backend is given the list.
  list.Build();
  eng::RenderPass pass;
  pass.list = &list;
  backend.Execute(pass);
  const auto& draws = backend.Draws();
  // enemy (alpha) and bullet_highlight (additive) and bullet_normal (alpha):
  // three runs, each one draw call, sharing the sheet texture.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].firstLayer, SortingLayers::IndexOf("enemy"));
  EXPECT_EQ(draws[0].firstOrder, -5);
  EXPECT_EQ(draws[0].lastOrder, 5);
  EXPECT_EQ(draws[0].itemCount, 2u);
  EXPECT_EQ(draws[0].material, "STGAlphaBlend");
  EXPECT_EQ(draws[1].firstLayer, SortingLayers::IndexOf("bullet_highlight"));
  EXPECT_EQ(draws[1].shader, "STG/Common/Addtive");
  EXPECT_EQ(draws[1].firstOrder, -32768);
  EXPECT_EQ(draws[1].lastOrder, -32766);
  EXPECT_EQ(draws[2].firstLayer, SortingLayers::IndexOf("bullet_normal"));
  // The three items have orders -32768, -32767 and 100. The gap does not split the run, and the
  // rice sprite joins because it uses the same sheet.
  EXPECT_EQ(draws[2].itemCount, 3u);
  EXPECT_EQ(draws[2].firstOrder, -32768);
  EXPECT_EQ(draws[2].lastOrder, 100);
  // Each sprite is a quad of 4 vertices and 6 indices, so three make 12 and 18.
  EXPECT_EQ(draws[2].vertexCount, 12u);
  EXPECT_EQ(draws[2].indexCount, 18u);
  EXPECT_EQ(draws[2].texture, "sheet");
}

// Order comes before grouping: material and texture may rearrange only items whose layer and order
// are equal. With orders 1, 2, 3, 4 the alternating materials cost four draws; with order 7
// throughout, the same four items fall into two pairs.
TEST_F(RenderListTest, InterleavedMaterialsOrTexturesSplitOnlyWhereTheyAlternate) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> items;  // (material 0 alpha / 1 additive / 2 alpha+other texture, order)
    std::vector<std::uint32_t> itemsPerDraw;
  };
  const Case cases[] = {
      {"alternating orders alternate draws", {{0, 1}, {1, 2}, {0, 3}, {1, 4}}, {1, 1, 1, 1}},
      {"equal orders group by material", {{0, 7}, {1, 7}, {0, 7}, {1, 7}}, {2, 2}},
      {"a second texture splits the run", {{0, 1}, {0, 2}, {2, 3}, {0, 4}}, {2, 1, 1}},
      {"equal orders group by texture too", {{0, 1}, {2, 1}, {0, 1}, {2, 1}}, {2, 2}},
  };
  for (const Case& c : cases) {
    RenderList list;
    for (auto [kind, order] : c.items) {
      // Kind 2 keeps the alpha material and changes only the sprite, so that case tests the
      // texture alone.
      list.AddSprite(Draw(kind == 2 ? foreign : bullet, kind == 1 ? additive : alpha, "bullet_normal", order));
    }
    list.Build();
    std::vector<std::uint32_t> got;
    for (const DrawBatch& b : list.Batches()) got.push_back(b.itemCount);
    EXPECT_EQ(got, c.itemsPerDraw) << c.what;
  }
}

// Equal keys must not swap places, or overlapping bullets could change which one is on top.
TEST_F(RenderListTest, TiesKeepSubmissionOrder) {
  RenderList list;
  for (int i = 0; i < 50; ++i) list.AddSprite(Draw(bullet, alpha, "bullet_normal", 3, float(i)));
  list.Build();
  ASSERT_EQ(list.Batches().size(), 1u);
  const auto& v = list.Vertices();
  ASSERT_EQ(v.size(), 200u);
  // Sprite i starts at vertex 4 * i. The bullet is 16 wide with its pivot in the middle, so its
  // left edge is at i - 8, which identifies the sprite by its position.
  for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(v[std::size_t(i) * 4].x, float(i) - 8.0f) << i;
}

TEST_F(RenderListTest, TenThousandBulletsOnFourLayersCostTwoDrawCalls) {
  RenderList list;
  const char* layers[] = {"bullet_highlight", "bullet_highlight2", "bullet_normal", "bullet_normal2"};
  int orders[4] = {-32768, -32768, -32768, -32768};
  for (int i = 0; i < 10000; ++i) {
    // The layer index cycles 0, 3, 2, 1, so neighbouring submissions use different layers and the
    // sort has to bring each layer's 2500 items together.
    const int l = (i * 7) % 4;
    // Each layer counts its own orders upwards from -32767. Both sprites come from the same sheet,
    // so mixing them costs no extra draw.
    list.AddSprite(Draw(i % 3 ? bullet : rice, l < 2 ? additive : alpha, layers[l], ++orders[l], float(i % 300)));
  }
  list.Build();
  ASSERT_EQ(list.Batches().size(), 2u);  // the two additive layers merge, then the two alpha layers
  EXPECT_EQ(list.Batches()[0].firstLayer, SortingLayers::IndexOf("bullet_highlight"));
  EXPECT_EQ(list.Batches()[0].lastLayer, SortingLayers::IndexOf("bullet_highlight2"));
  EXPECT_EQ(list.Batches()[0].itemCount + list.Batches()[1].itemCount, 10000u);
  EXPECT_EQ(list.Vertices().size(), 40000u);
}

TEST_F(RenderListTest, PropertyBlocksSplitOnlyWhenTheirValuesDiffer) {
  eng::Mesh strip("BendLaserMesh");
  strip.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  strip.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  strip.triangles = {0, 2, 1, 1, 2, 3};
  eng::MaterialPropertyBlock red, red2, blue, empty;
  red.SetMainTexture(sheet);
  red.SetColor("_Color", eng::Color(1, 0, 0, 1));
  // A copy with equal values at another address: merging has to compare contents, not pointers.
  red2 = red;
  blue.SetMainTexture(sheet);
  blue.SetColor("_Color", eng::Color(0, 0, 1, 1));
  auto mesh = [&](const eng::MaterialPropertyBlock* p, int order) {
    eng::MeshDraw d;
    d.mesh = &strip;
    d.material = &additive;
    d.properties = p;
    d.layer = SortingLayers::IndexOf("bullet_highlight");
    d.order = order;
    return d;
  };
  RenderList list;
  list.AddMesh(mesh(&red, 1));
  list.AddMesh(mesh(&red2, 2));
  list.AddMesh(mesh(&blue, 3));
  list.AddMesh(mesh(&empty, 4));
  // No block at all and a block with nothing in it count as the same.
  list.AddMesh(mesh(nullptr, 5));
  list.Build();
  ASSERT_EQ(list.Batches().size(), 3u);
  EXPECT_EQ(list.Batches()[0].itemCount, 2u);
  EXPECT_EQ(list.Batches()[0].texture, sheet.get());  // "_MainTex" from the block
  EXPECT_EQ(list.Batches()[1].itemCount, 1u);
  EXPECT_EQ(list.Batches()[2].itemCount, 2u);  // empty block batches with none
  EXPECT_EQ(list.Batches()[2].texture, nullptr);
  EXPECT_EQ(list.Batches()[2].properties, nullptr);

  // Indices of the later meshes point past the earlier meshes' vertices.
  EXPECT_EQ(list.Indices()[6], 4u);
}

// Three kinds of bad input: a draw with no sprite, a mesh whose indices run past its single
// vertex, and a material with no shader. After Build none of them may remain as an item or a
// batch.
TEST_F(RenderListTest, BrokenItemsAreDropped) {
  eng::Mesh bad;
  bad.vertices = {{0, 0, 0}};
  bad.triangles = {0, 1, 2};  // indexes vertices that do not exist
  RenderList list;
  SpriteDraw none;
  list.AddSprite(none);
  eng::MeshDraw md;
  md.mesh = &bad;
  list.AddMesh(md);
  Material shaderless(nullptr, "broken");
  list.AddSprite(Draw(bullet, shaderless, "enemy", 0));
  list.Build();
  EXPECT_EQ(list.ItemCount(), 0u);
  EXPECT_TRUE(list.Batches().empty());
}

TEST_F(RenderListTest, FlipsMirrorAboutThePivotAndKeepUvs) {
  // With a width of 16 and the pivot at a quarter, 4 units lie left of the pivot and 12 right; the
  // pivot's height of 0 puts all 8 above it.
  eng::Sprite pivoted("p", sheet, {0, 0, 16, 8}, {0.25f, 0.0f});
  RenderList list;
  SpriteDraw d = Draw(pivoted, alpha, "enemy", 0);
  list.AddSprite(d);
  // The list has its own copy of the draw by now, so changing d affects only the second
  // submission.
  d.flipX = true;
  d.flipY = true;
  list.AddSprite(d);
  list.Build();
  const auto& v = list.Vertices();
  // Unflipped: x from -4 to 12, y from 0 to 8.
  EXPECT_FLOAT_EQ(v[0].x, -4);
  EXPECT_FLOAT_EQ(v[2].x, 12);
  EXPECT_FLOAT_EQ(v[2].y, 8);
  // Flipped: the same corner (same uv) lands mirrored.
  EXPECT_FLOAT_EQ(v[4].x, 4);
  EXPECT_FLOAT_EQ(v[6].x, -12);
  EXPECT_FLOAT_EQ(v[6].y, -8);
  // The corner keeps its texture coordinates while its position is mirrored; swapping both would
  // cancel out and show no flip.
  EXPECT_FLOAT_EQ(v[4].u, v[0].u);
  EXPECT_FLOAT_EQ(v[6].v, v[2].v);
}

TEST_F(RenderListTest, DefaultMaterialAndColourPacking) {
  RenderList list;
  // Only the sprite and colour are set, so the material must come from the list's default.
  SpriteDraw d;
  d.sprite = &bullet;
  d.color = eng::Color(1, 0.5f, 0, 0.25f);
  list.AddSprite(d);
  list.Build();
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_EQ(list.Batches()[0].material->GetShader()->Name(), "Sprites/Default");
  // Read byte by byte, so the check covers the order in memory: red, green, blue, alpha.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&list.Vertices()[0].rgba);
  EXPECT_EQ(bytes[0], 255);
  // Packing rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, and the alpha 0.25 * 255 =
  // 63.75 becomes 64. Cutting off the fraction would give 127 and 63.
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 64);
}

}  // namespace

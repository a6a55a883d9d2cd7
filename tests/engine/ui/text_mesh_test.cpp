/*
 * Checks that a text mesh hands out quads it has rebuilt from its layout, with modifiers applied
 * to those quads and not to the layout. Each test starts from a fresh mesh 500 wide, changes text,
 * colour or visible count, then reads Quads(). Counters in the modifier and in the onVerticesDirty
 * listener show when a rebuild or a notification took place.
 */
#include "engine/ui/text_mesh.h"

#include <gtest/gtest.h>

#include <string>

#include "text_test_util.h"

namespace {

using eng::TextMesh;
using eng::TextQuad;

class TextMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texttest::MonoFont()); }
  TextMesh mesh{texttest::Settings(500)};
};

TEST_F(TextMeshTest, ModifierMovesAndRecoloursEachQuadOnEveryRebuild) {
  mesh.SetText("123");
  std::vector<float> offsets{1, 2, 3};
  int calls = 0;
  mesh.AddModifier([&](std::vector<TextQuad>& quads, const eng::TextLayout&) {
    ++calls;
    // Guards offsets[k], since a modifier may be handed a number of quads that differs from the
    // three offsets.
    if (quads.size() != offsets.size()) return;
    for (size_t k = 0; k < quads.size(); ++k)
      for (auto& v : quads[k].v) {
        v.position.y += offsets[k];
        v.color.a = 0.25f;
      }
  });
  const auto& quads = mesh.Quads();
  const auto& base = mesh.Layout().quads;
  ASSERT_EQ(quads.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(quads[k].v[0].position.y - base[k].v[0].position.y, offsets[k]);
    EXPECT_FLOAT_EQ(quads[k].v[2].color.a, 0.25f);
    EXPECT_FLOAT_EQ(base[k].v[2].color.a, 1);  // the layout itself is untouched
  }
  EXPECT_EQ(calls, 1);

  // Nothing changed: no rebuild.
  mesh.Quads();
  EXPECT_EQ(calls, 1);

  // An effect advancing its animation marks the vertices dirty: the
  // modifier runs again on fresh quads, so offsets do not pile up.
  offsets = {10, 20, 30};
  auto version = mesh.MeshVersion();
  mesh.SetVerticesDirty();
  // The third character was moved by 3 before; a rebuild on top of the old quads would give 33
  // here.
  EXPECT_FLOAT_EQ(mesh.Quads()[2].v[0].position.y - base[2].v[0].position.y, 30);
  EXPECT_EQ(calls, 2);
  EXPECT_GT(mesh.MeshVersion(), version);
}

TEST_F(TextMeshTest, RemovedModifierNoLongerRuns) {
  mesh.SetText("ab");
  auto id = mesh.AddModifier([](std::vector<TextQuad>& quads, const eng::TextLayout&) {
    for (auto& q : quads) q.v[0].position.x += 100;
  });
  float moved = mesh.Quads()[0].v[0].position.x;
  mesh.RemoveModifier(id);
  // moved already contains the modifier's 100, so the plain position is 100 less.
  EXPECT_FLOAT_EQ(mesh.Quads()[0].v[0].position.x, moved - 100);
}

TEST_F(TextMeshTest, DirtyCallbackOnChangesOnly) {
  int dirty = 0;
  mesh.onVerticesDirty.Add([&] { ++dirty; });
  mesh.SetText("a");
  EXPECT_EQ(dirty, 1);
  mesh.SetText("a");
  mesh.SetColor(mesh.Settings().color);
  mesh.SetMaxVisibleCharacters(-5);  // any negative count means all, as before
  EXPECT_EQ(dirty, 1);
  mesh.SetColor(eng::Color::Black());
  mesh.SetMaxVisibleCharacters(0);
  mesh.SetVerticesDirty();
  // One from the first text, then one each for the new colour, the zero count and the explicit
  // call.
  EXPECT_EQ(dirty, 4);
  EXPECT_TRUE(mesh.Quads().empty());
}

TEST_F(TextMeshTest, ListenerMayRewriteTheTextWithoutLooping) {
  // A listener that turns spaces into no-break spaces whenever the text changes.
  int calls = 0;
  mesh.onVerticesDirty.Add([&] {
    ++calls;
    std::string t = mesh.Text();
    std::string out;
    for (char c : t) {
      if (c == ' ')
        out += "\u00A0";
      else
        out.push_back(c);
    }
    mesh.SetText(out);
  });
  mesh.SetText("A B");
  EXPECT_EQ(mesh.Text(), "A\u00A0B");
  // The listener's own SetText does change the text, so a nested notification would have made this
  // 2.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mesh.Layout().chars.size(), 3u);
  EXPECT_EQ(mesh.Layout().chars[1].code, 0x00A0u);
}

TEST_F(TextMeshTest, TypingRevealsCharactersInPlace) {
  mesh.SetText("<color=#ffff00>ab</color>cd");
  // A copy, not a reference: the limits set below change what the mesh's own quads hold.
  auto full = mesh.Quads();
  mesh.SetMaxVisibleCharacters(1);
  ASSERT_EQ(mesh.Quads().size(), 1u);
  EXPECT_EQ(mesh.Quads()[0].v[0].position, full[0].v[0].position);
  mesh.SetMaxVisibleCharacters(3);
  // Tags take no share of the limit: three characters are a, b and c, the last one beyond the
  // closing tag.
  ASSERT_EQ(mesh.Quads().size(), 3u);
  EXPECT_EQ(mesh.Quads()[2].v[3].position, full[2].v[3].position);
}

}  // namespace

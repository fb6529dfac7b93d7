// Listing and destroying children: inactive ones included or not, at once or at the end of the frame.
#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "util/Tilemap.h"
#include "util/TilemapExtensions.h"
#include "util/TransformExtensions.h"

namespace vt {
namespace {

// Checks the helpers that list and destroy children on a live Runtime, and those that list and
// count tiles. The child tests each build one small tree: a parent with a, b and c, a grandchild
// under a, and b switched off. Members initialise in declaration order, so rt must come first and
// a parent object before its children. The tile test needs no runtime and works on a bare Tilemap.
struct Family {
  Runtime rt;
  GameObject* parent = rt.GetScene().CreateObject("parent");
  GameObject* a = rt.GetScene().CreateObject("a", &parent->GetTransform());
  GameObject* b = rt.GetScene().CreateObject("b", &parent->GetTransform());
  GameObject* grandchild = rt.GetScene().CreateObject("g", &a->GetTransform());
  GameObject* c = rt.GetScene().CreateObject("c", &parent->GetTransform());
  Family() { b->SetActive(false); }
};

TEST(TransformExtensions, FirstLevelChildrenInHierarchyOrder) {
  Family f;
  Transform& p = f.parent->GetTransform();
  EXPECT_EQ(Orv_GetFirstLevelChildren(p, true),
            (std::vector<Transform*>{&f.a->GetTransform(), &f.b->GetTransform(), &f.c->GetTransform()}));
  EXPECT_EQ(Orv_GetFirstLevelChildren(p, false),
            (std::vector<Transform*>{&f.a->GetTransform(), &f.c->GetTransform()}));
  // a and c keep their own active flags; the filter goes by activity in the hierarchy, which the
  // parent has just taken from them.
  f.parent->SetActive(false);
  EXPECT_TRUE(Orv_GetFirstLevelChildren(p, false).empty());
  EXPECT_EQ(TransformEx::Orv_GetFirstLevelChildren(p, true).size(), 3u);
}

TEST(TransformExtensions, DestroyImmediateRemovesEveryChildWithinTheCall) {
  Family f;
  // A Ref turns false once its object is gone, so it can still be asked when the raw pointers in f
  // would dangle.
  Ref<GameObject> b(f.b), g(f.grandchild);
  Transform& back = Orv_DestroyImmediateAllChildren(f.parent->GetTransform());
  EXPECT_EQ(&back, &f.parent->GetTransform());
  EXPECT_EQ(f.parent->GetTransform().ChildCount(), 0);
  EXPECT_FALSE(b);  // the inactive child too
  EXPECT_FALSE(g);
}

TEST(TransformExtensions, DestroyAllWaitsForTheEndOfTheFrame) {
  Family f;
  Ref<GameObject> a(f.a), b(f.b);
  Orv_DestroyAllChildren(f.parent->GetTransform());
  EXPECT_EQ(f.parent->GetTransform().ChildCount(), 3);
  f.rt.Step(1.0 / 60);
  EXPECT_EQ(f.parent->GetTransform().ChildCount(), 0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

struct Grass : TileBase {};
struct Water : TileBase {};

TEST(TilemapExtensions, TilesOfAKindRowByRow) {
  Tilemap map;
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 0);
  auto g1 = std::make_shared<Grass>(), g2 = std::make_shared<Grass>(), g3 = std::make_shared<Grass>();
  // The tiles go in out of reading order, so the expected g3, g1, g2 comes from the scan and not
  // from insertion.
  map.SetTile({1, 0, 0}, g1);
  map.SetTile({-1, 2, 0}, g2);
  map.SetTile({0, 0, 0}, g3);
  map.SetTile({0, 1, 0}, std::make_shared<Water>());
  EXPECT_EQ(map.CellBounds().origin, (Vec3Int{-1, 0, 0}));
  EXPECT_EQ(map.CellBounds().size, (Vec3Int{3, 3, 1}));
  // Rows from the bottom, columns from the left.
  EXPECT_EQ(TilemapExtensions::GetTiles<Grass>(map), (std::vector<Grass*>{g3.get(), g1.get(), g2.get()}));
  EXPECT_EQ(TilemapExtensions::GetTiles<Water>(map).size(), 1u);
  EXPECT_EQ(TilemapExtensions::GetTiles<TileBase>(map).size(), 4u);
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 4);
  map.SetTile({1, 0, 0}, nullptr);
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 3);
  // Of the tiles left at (-1, 2), (0, 0) and (0, 1), just (0, 0) lies in this box of one cell.
  map.SetBounds({0, 0, 0}, {1, 1, 1});  // tiles outside the bounds are not visited
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 1);
}

}  // namespace
}  // namespace vt

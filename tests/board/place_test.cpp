// Board places and bricks on their own: putting bricks down, the exchange timeline, highlights, pieces.
#include <gtest/gtest.h>

#include "board/Brick.h"
#include "board/GridPlace.h"
#include "pieces/BricksParent.h"
#include "platform/math_near.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vt {
namespace {

using test::Near;

// Exercises places and bricks in an empty runtime, without the shipped scene or its data. Helpers
// make bare objects, a test hands a brick to a place, and RunUntil steps the clock to moments of
// the exchange so that positions and lifetimes can be read. The place owns its bricks as child
// objects, which decides what goes when something is destroyed. Times count from the start of the
// test, because each test has its own runtime.
class PlaceTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kPlaceAt{2, 3, 0.5f};

  // Steps frames of 1/60 s until the game clock reaches t seconds since the test began.
  void RunUntil(double t) {
    while (rt.Time().Time() + 1e-9 < t) rt.Step(1.0 / 60);
  }
  // The highlight is a child object that starts inactive, so its active flag alone tells whether
  // the place is lit.
  GridPlace* MakePlace(Vec3 at, bool withHighlight = true) {
    GameObject* go = rt.GetScene().CreateObject("Place");
    go->GetTransform().SetPosition(at);
    auto* place = go->AddComponent<GridPlace>();
    if (withHighlight) {
      GameObject* h = rt.GetScene().CreateObject("Highlight", &go->GetTransform());
      h->SetActive(false);
      place->highlight = Ref<GameObject>(h);
    }
    return place;
  }
  // The parent is given before the component is added, so the ancestors are in place when the
  // brick looks for its piece. The position is in world space, whatever the parent.
  Brick* MakeBrick(Vec3 at, Transform* parent = nullptr) {
    GameObject* go = rt.GetScene().CreateObject("Brick", parent);
    go->GetTransform().SetPosition(at);
    return go->AddComponent<Brick>();
  }
  static float Z(const Brick* b) { return b->GetTransform().Position().z; }
  static bool Lit(const GridPlace* p) { return p->highlight->ActiveSelf(); }

  Runtime rt;
};

TEST_F(PlaceTest, ABrickOnAnEmptyPlaceSettlesInFrontOfItWithoutAnExchange) {
  GridPlace* place = MakePlace(kPlaceAt);
  Brick* b = MakeBrick({-4, -5, -3});
  place->Brick(b);
  EXPECT_EQ(place->Brick(), b);
  EXPECT_EQ(b->GetTransform().Parent(), &place->GetTransform());
  EXPECT_TRUE(Near(b->GetTransform().Position(), {-4, -5, -3})) << "re-parenting keeps the world position";
  // The exchange runs as a routine and an empty place starts none; the brick still glides in, by
  // other means.
  EXPECT_EQ(rt.Routines().Count(), 0u);
  RunUntil(0.32);
  EXPECT_TRUE(Near(b->GetTransform().Position(), kPlaceAt + Vec3{0, 0, -0.25f}));
}

// Unlike Brick(b), this needs no frame: the position is checked before the clock has moved.
TEST_F(PlaceTest, StartBrickRestsOnThePlaceAtOnce) {
  GridPlace* place = MakePlace(kPlaceAt);
  Brick* b = MakeBrick({7, 7, 7});
  place->SetStartBrick(b);
  EXPECT_EQ(place->Brick(), b);
  EXPECT_EQ(b->GetTransform().Parent(), &place->GetTransform());
  EXPECT_TRUE(Near(b->GetTransform().Position(), kPlaceAt + Vec3{0, 0, -0.25f}));
  EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(PlaceTest, ExchangeHoversTheNewBrickSinksTheOldOneAndRemovesItAfterThreeSeconds) {
  GridPlace* place = MakePlace(kPlaceAt);
  Brick* old = MakeBrick({});
  place->SetStartBrick(old);
  // The raw pointer dangles once the brick is removed; the reference can still be asked whether
  // the object exists.
  Ref<GameObject> oldObject(&old->Owner());
  Brick* fresh = MakeBrick({0, -6, -1});
  place->Brick(fresh);
  EXPECT_EQ(place->Brick(), fresh) << "the place records the new brick from the first moment";

  RunUntil(0.3);
  // Hovering is 1.5 in front of the place: 0.5 - 1.5 = -1, with smaller z nearer the viewer. The
  // tolerance allows for a frame that does not end exactly on the hover.
  EXPECT_NEAR(Z(fresh), kPlaceAt.z - 1.5f, 0.02f);
  EXPECT_NEAR(fresh->GetTransform().Position().x, kPlaceAt.x, 0.02f);
  EXPECT_NEAR(Z(old), kPlaceAt.z - 0.25f, 1e-5f) << "the old brick waits while the new one hovers in";

  // By now the new brick has come down from -1 to its rest at 0.25, while the old one has passed
  // behind the place's own 0.5.
  RunUntil(0.62);
  EXPECT_TRUE(Near(fresh->GetTransform().Position(), kPlaceAt + Vec3{0, 0, -0.25f}));
  EXPECT_GT(Z(old), kPlaceAt.z) << "sinking into the board";

  RunUntil(0.82);
  EXPECT_TRUE(Near(old->GetTransform().Position(), kPlaceAt + Vec3{0, 0, 1}));
  // The sunken brick stays a child of the place until it is removed, so it would go along with the
  // place.
  EXPECT_EQ(old->GetTransform().Parent(), &place->GetTransform());

  RunUntil(3.25);
  EXPECT_TRUE(oldObject) << "still there just before 3.3 s";
  RunUntil(3.34);
  EXPECT_FALSE(oldObject);
  EXPECT_EQ(place->Brick(), fresh);
}

// The exchanges overlap: the first brick is due at 3.3 and the second at 0.1 + 3.3 = 3.4. If the
// place kept a single record of the brick to remove, the second exchange would overwrite it and
// one brick would stay behind.
TEST_F(PlaceTest, TwoQuickExchangesEachRemoveTheirOwnOldBrick) {
  GridPlace* place = MakePlace(kPlaceAt);
  Brick* first = MakeBrick({});
  place->SetStartBrick(first);
  Ref<GameObject> firstObject(&first->Owner());
  Brick* second = MakeBrick({1, -5, -1});
  place->Brick(second);
  Ref<GameObject> secondObject(&second->Owner());

  RunUntil(0.1);
  Brick* third = MakeBrick({-1, -5, -1});
  place->Brick(third);
  EXPECT_EQ(place->Brick(), third);

  // Lies between the two removals, more than two frames after the first and before the second.
  RunUntil(3.34);
  EXPECT_FALSE(firstObject);
  EXPECT_TRUE(secondObject) << "replaced 0.1 s later, so it goes 0.1 s later";
  RunUntil(3.44);
  EXPECT_FALSE(secondObject);
  EXPECT_TRUE(Near(third->GetTransform().Position(), kPlaceAt + Vec3{0, 0, -0.25f}));
  EXPECT_EQ(place->Brick(), third);
}

TEST_F(PlaceTest, DestroyingThePlaceMidExchangeTakesTheOldBrickAlong) {
  GridPlace* place = MakePlace(kPlaceAt);
  Brick* old = MakeBrick({});
  place->SetStartBrick(old);
  Ref<GameObject> oldObject(&old->Owner());
  place->Brick(MakeBrick({}));
  // In the middle of the sinking, with the routine still waiting to remove the old brick.
  RunUntil(0.5);
  rt.GetScene().DestroyImmediate(&place->Owner());
  EXPECT_FALSE(oldObject);
  // Runs past 3.3 s, when the removal would have come due on objects that no longer exist.
  RunUntil(4);  // the stopped routine must not touch anything
}

// A brick remembers the one place it lit, and writing a new value darkens only that place. Light
// is a plain on or off on the place and does not count the bricks that asked for it.
TEST_F(PlaceTest, HighlightFollowsTheBrickAndANoneWriteForgetsThePlace) {
  GridPlace* a = MakePlace({0, 0, 0});
  GridPlace* b = MakePlace({1, 0, 0});
  Brick* mine = MakeBrick({});
  Brick* other = MakeBrick({});

  mine->TileToHighlight(a);
  EXPECT_TRUE(Lit(a));
  EXPECT_EQ(mine->TileToHighlight(), a);
  mine->TileToHighlight(nullptr);
  EXPECT_FALSE(Lit(a));
  EXPECT_EQ(mine->TileToHighlight(), nullptr);

  other->TileToHighlight(a);
  mine->TileToHighlight(nullptr);
  EXPECT_TRUE(Lit(a)) << "a brick that recorded none leaves another brick's light alone";

  // a stays lit as well, because it was lit by the other brick and this one has no record of it.
  mine->TileToHighlight(b);
  EXPECT_TRUE(Lit(b));
  EXPECT_TRUE(Lit(a));
  // The old place has to be darkened before the new one is lit; in the other order, writing the
  // same place twice would leave it dark.
  mine->TileToHighlight(b);
  EXPECT_TRUE(Lit(b)) << "the same place again is darkened and lit at once";
}

// The brick still records the place although there is nothing to light, and both ways of asking
// must cope with the empty reference.
TEST_F(PlaceTest, APlaceWithoutHighlightIgnoresLightRequests) {
  GridPlace* bare = MakePlace({0, 0, 0}, false);
  Brick* b = MakeBrick({});
  b->TileToHighlight(bare);
  bare->HighLightOn(false);
  EXPECT_EQ(b->TileToHighlight(), bare);
}

TEST_F(PlaceTest, ABrickFindsItsPieceAndLeavesItsListWhenDestroyed) {
  GameObject* pieceObject = rt.GetScene().CreateObject("Piece");
  auto* piece = pieceObject->AddComponent<BricksParent>();
  GameObject* holder = rt.GetScene().CreateObject("Row", &pieceObject->GetTransform());
  // This brick sits one level deeper than the others, so looking at the direct parent alone would
  // not find the piece.
  Brick* b0 = MakeBrick({}, &holder->GetTransform());
  Brick* b1 = MakeBrick({}, &pieceObject->GetTransform());
  Brick* b2 = MakeBrick({}, &pieceObject->GetTransform());
  EXPECT_EQ(b0->Parent.get(), piece) << "found on the nearest ancestor";
  piece->Bricks = {Ref<Brick>(b0), Ref<Brick>(b1), Ref<Brick>(b2)};

  // The middle brick goes, which shows that the list closes the gap and keeps its order.
  rt.GetScene().DestroyImmediate(&b1->Owner());
  ASSERT_EQ(piece->Bricks.size(), 2u);
  EXPECT_EQ(piece->Bricks[0].get(), b0);
  EXPECT_EQ(piece->Bricks[1].get(), b2);

  Brick* loose = MakeBrick({});
  EXPECT_FALSE(loose->Parent) << "a brick laid on the board in advance has no piece";
  EXPECT_TRUE(loose->CanGetBrick());
  // Placing is what turns CanGetBrick off; having no piece does not.
  loose->PlaceBrickOnBoard();
  EXPECT_FALSE(loose->CanGetBrick());

  // A placed brick outliving its piece touches no list when it goes.
  b2->Owner().GetTransform().SetParent(nullptr);
  // b2 was detached first, since destroying the piece takes its remaining children along. When b2
  // goes next, its piece no longer exists, so its clean-up has to notice that before it reaches
  // for the list.
  rt.GetScene().DestroyImmediate(pieceObject);
  rt.GetScene().DestroyImmediate(&b2->Owner());
}

}  // namespace
}  // namespace vt

// Drawn sprites: coverage inside and outside each shape, nine-slice borders, refused descriptors, and
// the mip levels made for sprite textures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "render/FontAtlas.h"
#include "render/SpriteCache.h"
#include "render/SpriteShapes.h"

namespace vt {
namespace {

// Draws sprites from JSON descriptors and checks single pixels, borders and error places, then
// checks the halving of RGBA pictures and the decoding of UTF-8. Pictures are rows of four bytes a
// pixel, and the shape tests read cover from the alpha byte. Descriptors go through both
// DrawSpriteShape and CheckSpriteShape, which must refuse the same input at the same place. No GL
// context is created here, as the results are plain bytes and numbers.
int AlphaAt(const SpritePicture& p, int x, int y) {
  // For example, (5, 32) in a picture 64 wide is byte (32 * 64 + 5) * 4 + 3 = 8215.
  return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3];
}

TEST(SpriteShapes, CoverTheirInsideAndLeaveTheirOutsideClear) {
  // Points must stay off the outline, since a partly covered pixel is neither 255 nor 0. In the
  // ring, (3, 32) has its middle 28.5 from the centre, between the radii 24 and 32. Polygon points
  // are fractions of the size with y upward: [0.5, 1] is the middle of row 0, so (16, 28) lies in
  // the broad base and (2, 2) beside the tip.
  struct Case {
    const char* json;
    std::vector<std::pair<int, int>> inside, outside;
  } cases[] = {
      {R"({"shape": "circle", "size": [64, 64]})", {{32, 32}, {5, 32}}, {{1, 1}, {62, 62}}},
      {R"({"shape": "ring", "size": [64, 64], "thickness": 8})", {{3, 32}, {32, 60}}, {{32, 32}, {1, 1}}},
      {R"({"shape": "roundedRect", "size": [96, 48], "radius": 20})",
       {{48, 24}, {2, 24}, {48, 1}},
       {{0, 0}, {95, 47}}},
      {R"({"shape": "star", "size": [64, 64]})", {{32, 32}, {32, 4}}, {{2, 2}, {61, 2}, {32, 62}}},
      {R"({"shape": "polygon", "size": [32, 32], "points": [[0, 0], [1, 0], [0.5, 1]]})",
       {{16, 28}},
       {{2, 2}, {30, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    SpritePicture p = DrawSpriteShape(nlohmann::json::parse(c.json), "s.json");
    for (auto [x, y] : c.inside) EXPECT_EQ(AlphaAt(p, x, y), 255) << x << ", " << y;
    for (auto [x, y] : c.outside) EXPECT_EQ(AlphaAt(p, x, y), 0) << x << ", " << y;
  }
}

TEST(SpriteShapes, RoundedRectanglesStretchWithFixedCorners) {
  // No border is given, so it comes from the shape: 24 for a radius of 23, which leaves the whole
  // corner outside the stretched part.
  SpritePicture p = DrawSpriteShape(
      nlohmann::json::parse(R"({"shape": "roundedRect", "size": [96, 48], "radius": 23})"), "s");
  EXPECT_EQ(p.border.x, 24);
  EXPECT_EQ(p.border.w, 24);
  // A border in the descriptor wins over the derived one; its third number arrives as z.
  SpritePicture q = DrawSpriteShape(
      nlohmann::json::parse(
          R"({"shape": "roundedRect", "size": [96, 48], "radius": 23, "border": [1, 2, 3, 4]})"),
      "s");
  EXPECT_EQ(q.border.z, 3);
  SpritePicture painted = DrawSpriteShape(
      nlohmann::json::parse(R"({"shape": "circle", "size": [8, 8], "color": [1, 0, 0, 0.5]})"), "s");
  // Red stays 255 at half opacity, so colour is not multiplied by alpha. The alpha of 0.5 becomes
  // 127.5, rounded to 128.
  EXPECT_EQ(painted.rgba[(4 * 8 + 4) * 4 + 0], 255);
  EXPECT_EQ(painted.rgba[(4 * 8 + 4) * 4 + 1], 0);
  EXPECT_EQ(AlphaAt(painted, 4, 4), 128);
}

TEST(SpriteShapes, RefuseBadDescriptorsNamingThePlace) {
  // The place is a path into the descriptor: a missing key is named as if it were there, an
  // unknown key by its own name, and a bad point by its index, so the third point is /points/2.
  struct Case {
    const char* json;
    const char* place;
  } cases[] = {
      {R"({"size": [8, 8]})", "/shape"},
      {R"({"shape": "blob", "size": [8, 8]})", "/shape"},
      {R"({"shape": "circle"})", "/size"},
      {R"({"shape": "circle", "size": [0, 8]})", "/size"},
      {R"({"shape": "ring", "size": [8, 8]})", "/thickness"},
      {R"({"shape": "roundedRect", "size": [8, 8], "radius": 9})", "/radius"},
      {R"({"shape": "polygon", "size": [8, 8], "points": [[0, 0], [1, 1]]})", "/points"},
      {R"({"shape": "polygon", "size": [8, 8], "points": [[0, 0], [1, 1], [1]]})", "/points/2"},
      {R"({"shape": "circle", "size": [8, 8], "glow": 1})", "/glow"},
  };
  // The start-up check refuses what drawing refuses, at the same place.
  for (bool draw : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(draw ? "draw " : "check ") + c.json);
      try {
        nlohmann::json doc = nlohmann::json::parse(c.json);
        if (draw)
          DrawSpriteShape(doc, "sprites/bad.json");
        else
          CheckSpriteShape(doc, "sprites/bad.json");
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and fails the test too.
        ADD_FAILURE() << "accepted";
      } catch (const DataError& e) {
        EXPECT_EQ(e.Place(), c.place) << e.what();
      }
    }
}

TEST(SpriteMipLevels, HalveWithoutDarkeningTheEdgesOfSeeThroughSprites) {
  // One opaque red pixel beside three clear black ones, then a clear row of an odd-sized picture.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 9, 9, 9, 0,  //
                                0,   0, 0, 0,   0, 0, 0, 0, 9, 9, 9, 0,  //
                                0,   0, 0, 0,   0, 0, 0, 0, 9, 9, 9, 0};
  int w = 0, h = 0;
  // Only the first 2 x 2 block counts; the odd column and row are dropped. Alpha is 255 / 4 =
  // 63.75, rounded to 64, where nine pixels would give 28. Colour is weighted by alpha, so red
  // stays 255 where a plain mean would give 64.
  std::vector<unsigned char> half = HalveRgba(rgba, 3, 3, w, h);
  ASSERT_EQ(w, 1);
  ASSERT_EQ(h, 1);
  EXPECT_EQ((std::vector<int>(half.begin(), half.end())), (std::vector<int>{255, 0, 0, 64}))
      << "the red keeps its colour at a quarter of the cover";

  const unsigned char clear[] = {40, 80, 120, 0, 40, 80, 120, 0};
  // With no alpha at all there is no weight to divide by, and the colour must still come through.
  // The height of 1 cannot halve and stays 1.
  half = HalveRgba(clear, 2, 1, w, h);
  EXPECT_EQ((std::vector<int>(half.begin(), half.end())), (std::vector<int>{40, 80, 120, 0}));

  // A 1 x 1 picture is the last level: it halves to itself.
  half = HalveRgba(rgba, 1, 1, w, h);
  EXPECT_EQ((std::vector<int>(half.begin(), half.end())), (std::vector<int>{255, 0, 0, 255}));
}

TEST(Utf8, DecodesCodePointsAndMarksBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("LEVEL 1"), (std::vector<int>{'L', 'E', 'V', 'E', 'L', ' ', '1'}));
  // Two bytes, then three: C3 A9 gives 3 * 64 + 0x29 = 0xE9, and E2 98 85 gives 0x2605.
  EXPECT_EQ(DecodeUtf8("\xC3\xA9\xE2\x98\x85"), (std::vector<int>{0xE9, 0x2605}));
  // The literal is split because a hex escape takes every hex digit after it, and b is one.
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b"),
            (std::vector<int>{'a', 0xFFFD, 'b'}));
  // A sequence cut short gives one mark for each of its bytes, not one for the whole.
  EXPECT_EQ(DecodeUtf8("\xE2\x98"), (std::vector<int>{0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace vt

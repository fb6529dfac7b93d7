// Glyph pages: at small and large sizes alike every glyph of a face lies inside its page with its ink,
// and the row under the lowest glyphs is there and empty, as the text's filtering reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Offscreen.h"
#include "render/FontAtlas.h"
#include "render/Gl.h"

namespace vt::test {
namespace {

// The red channel of a face's page, rows from v = 0 on.
std::vector<uint8_t> PageOf(const FontAtlas::Face& face, int& width, int& height) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, face.texture, 0);
  glBindTexture(GL_TEXTURE_2D, face.texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  std::vector<uint8_t> red(rgba.size() / 4);
  for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
  return red;
}

TEST(FontAtlas, EveryGlyphLiesInItsPageAboveAnEmptyRow) {
  std::string error;
  auto context = OffscreenContext::Create(16, 16, &error);
  ASSERT_TRUE(context) << error;
  FontAtlas font;
  ASSERT_TRUE(font.Load(VANTREL_FONT, &error)) << error;
  for (int size : {6, 18, 28, 64, 160}) {
    const FontAtlas::Face& face = font.At(size);
    int width = 0, height = 0;
    std::vector<uint8_t> page = PageOf(face, width, height);
    ASSERT_GT(height, 0) << size << " px";
    EXPECT_EQ(height & (height - 1), 0) << size << " px: a power of two high, so the glyphs' rows are exact";
    int lowest = 0;  // the row under the lowest glyph
    for (const auto& [codePoint, g] : face.glyphs) {
      // v1 is the glyph's top row, v0 the row under its bottom.
      int x0 = static_cast<int>(std::lround(g.u0 * width)), x1 = static_cast<int>(std::lround(g.u1 * width));
      int y0 = static_cast<int>(std::lround(g.v1 * height)),
          y1 = static_cast<int>(std::lround(g.v0 * height));
      EXPECT_TRUE(x0 >= 0 && x1 <= width && y0 >= 0 && y1 <= height)
          << size << " px: glyph " << codePoint << " reaches out of its page";
      lowest = std::max(lowest, y1);
      if (codePoint != 'A' || x1 > width || y1 > height) continue;
      int ink = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink = std::max<int>(ink, page[static_cast<size_t>(y) * width + x]);
      EXPECT_GT(ink, 200) << size << " px: the page holds the glyph A inside its box";
    }
    ASSERT_LT(lowest, height) << size << " px: no row under the lowest glyph";
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(page[static_cast<size_t>(lowest) * width + x], 0)
          << size << " px: the row under is not empty";
  }
}

}  // namespace
}  // namespace vt::test

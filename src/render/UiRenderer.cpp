// The interface pass: quads batched by texture; images whole, nine-sliced or filled; text from the atlas.
// Each graphic's quads are its look for the frame's damage.
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>

#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneVersion.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/Fingerprint.h"
#include "render/Shaders.h"

#ifndef VANTREL_FONT
// Turns the visible graphics into textured triangles in framebuffer pixels and draws them in
// order. Layout runs first each frame: it rebuilds the vertices, cuts them into batches wherever
// the texture or coverage mode changes, and reports each graphic's fingerprint and bounds to the
// damage tracker. Draw then uploads those vertices once and replays the batches, so it can be
// repeated for several redrawn rectangles. Both rely on Init having succeeded, and the order of
// batches is the stacking order, as there is no depth test.
#define VANTREL_FONT "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
#endif

namespace vt {
namespace {

constexpr float kPi = 3.14159265358979f;

// The regular face beside the bold one ("Roboto-Bold.ttf" -> "Roboto-Regular.ttf"), if there is one.
std::string RegularBeside(const std::string& boldPath) {
  // The last match is replaced, so a folder with "Bold" in its name stays as it is; 4 is the
  // length of that word.
  size_t at = boldPath.rfind("Bold");
  if (at == std::string::npos) return {};
  std::string path = boldPath.substr(0, at) + "Regular" + boldPath.substr(at + 4);
  return std::ifstream(path).good() ? path : std::string();
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::Init(std::string* error) {
  if (!shader_.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  coverageUniform_ = shader_.Uniform("uCoverage");
  if (!bold_.Load(VANTREL_FONT, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The buffer must be bound before this, as the vertex array records it with each attribute.
  // Locations 0 to 2 match the layout in kUiVertex.
  FloatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
  return true;
}

FontAtlas& UiRenderer::Regular() {
  if (!triedRegular_) {  // on first use: most screens show bold text only
    // Set before loading, so a failed load is not tried again and bold stands in from then on.
    triedRegular_ = true;
    if (std::string regular = RegularBeside(VANTREL_FONT); !regular.empty())
      haveRegular_ = regular_.Load(regular, nullptr);
  }
  return haveRegular_ ? regular_ : bold_;
}

// Call before adding quads that need the texture: vertices added so far are closed under the old
// pair, which is why EndBatch runs before the fields change.
void UiRenderer::Use(GLuint texture, bool coverage) {
  if (texture == texture_ && coverage == coverage_) return;
  EndBatch();
  texture_ = texture;
  coverage_ = coverage;
}

void UiRenderer::EndBatch() {
  // Two switches with no quads between them leave no empty batch.
  if (vertices_.size() > batchStart_)
    batches_.push_back({texture_, coverage_, batchStart_, vertices_.size() - batchStart_});
  batchStart_ = vertices_.size();
}

void UiRenderer::Quad(const Frame& f, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Vec4 color) {
  Vertex a{f.At(p0.x, p0.y), uv0, color}, b{f.At(p1.x, p0.y), {uv1.x, uv0.y}, color};
  Vertex c{f.At(p1.x, p1.y), uv1, color}, d{f.At(p0.x, p1.y), {uv0.x, uv1.y}, color};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiRenderer::Layout(int fbW, int fbH, Damage& damage) {
  LaidOutFrom from{Runtime::Exists(), nullptr, SceneVersion::Interface(), fbW, fbH, 0, 0};
  if (from.runtime) {
    from.scene = &Runtime::Current().GetScene();
    from.screenWidth = Runtime::Current().Screen().width;
    from.screenHeight = Runtime::Current().Screen().height;
  }
  if (laidOut_ && from == laidOutFrom_) {  // nothing shown changed: the same quads, the same notes
    for (const Noted& n : noted_) damage.Note(n.key, n.look, n.pixels);
    return;
  }
  ++layouts_;
  noted_.clear();
  vertices_.clear();
  batches_.clear();
  batchStart_ = 0;
  texture_ = 0;
  uploaded_ = false;
  framebufferWidth_ = fbW;
  framebufferHeight_ = fbH;
  if (!Runtime::Exists()) return Remember(from);
  const ScreenInfo& screen = Runtime::Current().Screen();
  Vec2 toFb{static_cast<float>(fbW) / std::max(screen.width, 1),
            static_cast<float>(fbH) / std::max(screen.height, 1)};
  int shown = 0;
  for (Graphic* g : Graphic::InDrawOrder()) {
    float alpha = g->EffectiveAlpha();
    if (alpha <= Graphic::kUnseenAlpha) continue;
    RectTransform* rt = g->GetRectTransform();
    Vec3 c[4];
    rt->GetWorldCorners(c);
    Rect local = rt->GetRect();
    Frame frame{{c[0].x * toFb.x, c[0].y * toFb.y},
                {(c[3].x - c[0].x) * toFb.x, (c[3].y - c[0].y) * toFb.y},
                {(c[1].x - c[0].x) * toFb.x, (c[1].y - c[0].y) * toFb.y}};
    Vec4 color{g->Color().x, g->Color().y, g->Color().z, alpha};
    size_t first = vertices_.size();
    if (auto* image = dynamic_cast<Image*>(g))
      DrawImage(*image, frame, local.size(), color);
    else if (auto* text = dynamic_cast<Text*>(g))
      DrawText(*text, frame, local.size(), color);
    if (vertices_.size() == first) continue;

    // Its look: its place in the order, its texture and its quads; its pixels: the quads' bounds.
    Fingerprint look;
    look.Add(shown++);
    look.Add(texture_);
    look.Add(coverage_);
    look.Bytes(vertices_.data() + first, (vertices_.size() - first) * sizeof(Vertex));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = first; i < vertices_.size(); ++i) {
      x0 = std::min(x0, vertices_[i].position.x);
      y0 = std::min(y0, vertices_[i].position.y);
      x1 = std::max(x1, vertices_[i].position.x);
      y1 = std::max(y1, vertices_[i].position.y);
    }
    noted_.push_back({g, look.Value(), PixelRect::Covering(x0, y0, x1, y1, 1).Clipped(fbW, fbH), first,
                      vertices_.size() - first});
    damage.Note(noted_.back().key, noted_.back().look, noted_.back().pixels);
  }
  EndBatch();
  Remember(from);
}

void UiRenderer::Remember(LaidOutFrom from) {
  // Laying out brings rectangles up to date, which may count as changes: the layout is of the count
  // after it.
  from.version = SceneVersion::Interface();
  laidOutFrom_ = from;
  laidOut_ = true;
}

void UiRenderer::Draw(const PixelRect& clip) {
  if (vertices_.empty()) return;
  bool any = false;
  for (const Noted& n : noted_) any = any || n.pixels.Overlaps(clip);
  if (!any) return;
  shader_.Use();
  glUniform2f(shader_.Uniform("uScreen"), static_cast<float>(framebufferWidth_),
              static_cast<float>(framebufferHeight_));
  glUniform1i(shader_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (!uploaded_) {  // once a frame, however many rectangles are redrawn
    // A fresh buffer: the driver never waits for the last frame's draws to finish.
    size_t bytes = vertices_.size() * sizeof(Vertex);
    capacity_ = std::max({capacity_, bytes, size_t{64 * 1024}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    uploaded_ = true;
  }
  int coverage = -1;
  long long bound = -1;  // the texture bound by this draw
  // Each batch's graphics that reach into clip, in their order, runs of neighbours in one draw.
  size_t graphic = 0;
  for (const Batch& b : batches_) {
    size_t end = b.first + b.count, runStart = 0, runEnd = 0;
    auto flush = [&] {
      if (runEnd == runStart) return;
      if (bound != b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
      bound = b.texture;
      if (coverage != (b.coverage ? 1 : 0)) glUniform1i(coverageUniform_, coverage = b.coverage ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart), static_cast<GLsizei>(runEnd - runStart));
      runStart = runEnd;
    };
    for (; graphic < noted_.size() && noted_[graphic].first < end; ++graphic) {
      const Noted& n = noted_[graphic];
      size_t from = std::max(n.first, b.first), to = std::min(n.first + n.count, end);
      if (from >= to || !n.pixels.Overlaps(clip)) continue;
      if (from != runEnd) {
        flush();
        runStart = from;
      }
      runEnd = to;
    }
    flush();
    // A graphic's vertices may run on into the next batch.
    if (graphic > 0 && noted_[graphic - 1].first + noted_[graphic - 1].count > end) --graphic;
  }
  glDisable(GL_BLEND);
}

void UiRenderer::DrawImage(const Image& image, const Frame& frame, Vec2 size, Vec4 color) {
  const Sprite* sprite = image.Sprite().empty() ? nullptr : sprites_.Get(image.Sprite());
  Use(sprite ? sprite->texture : sprites_.White(), false);
  Frame f = frame;
  if (sprite && image.preserveAspect && size.x > 0 && size.y > 0) {
    float want = static_cast<float>(sprite->width) / sprite->height, have = size.x / size.y;
    if (have > want) {  // too wide: narrow it about the centre
      float k = want / have;
      f.origin = f.At((1 - k) / 2, 0);
      f.right = f.right * k;
      size.x *= k;
    } else {
      float k = have / want;
      f.origin = f.At(0, (1 - k) / 2);
      f.up = f.up * k;
      size.y *= k;
    }
  }

  if (image.type == ImageType::Filled) {
    float amount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (amount <= 0) return;
    bool sliced = sprite && sprite->Sliced() && size.x > 0 && size.y > 0;
    if (image.fillMethod == FillMethod::Horizontal) {
      bool fromRight = image.fillOrigin == Image::kOriginRight;
      float a = fromRight ? 1 - amount : 0, b = fromRight ? 1 : amount;
      // A sliced sprite fills as a shorter copy of itself, its rounded ends kept, not as a cut-off stretch.
      if (sliced)
        return NineSlice(*sprite, {f.At(a, 0), f.right * (b - a), f.up}, {size.x * (b - a), size.y}, color);
      Quad(f, {a, 0}, {b, 1}, {a, 0}, {b, 1}, color);
    } else if (image.fillMethod == FillMethod::Vertical) {
      bool fromTop = image.fillOrigin == Image::kOriginTop;
      float a = fromTop ? 1 - amount : 0, b = fromTop ? 1 : amount;
      if (sliced)
        return NineSlice(*sprite, {f.At(0, a), f.right, f.up * (b - a)}, {size.x, size.y * (b - a)}, color);
      Quad(f, {0, a}, {1, b}, {0, a}, {1, b}, color);
    } else {
      // A pie from the origin side's middle, exact at the square's corners.
      static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
      float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
      float dir = image.fillClockwise ? -1.0f : 1.0f;
      float sweep = amount * 2 * kPi;
      std::vector<float> angles{0};
      for (int k = 0; k < 8; ++k) {  // corners lie at odd multiples of 45 degrees
        float corner = kPi / 4 + k * kPi / 2;
        float t = std::fmod((corner - start) * dir + 8 * kPi, 2 * kPi);
        if (t > 1e-4f && t < sweep - 1e-4f) angles.push_back(t);
      }
      angles.push_back(sweep);
      std::sort(angles.begin(), angles.end());
      angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
      auto edge = [&](float t) {
        float a = start + dir * t;
        Vec2 d{std::cos(a), std::sin(a)};
        float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f + d.x * k, 0.5f + d.y * k};
      };
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p = edge(angles[i]), q = edge(angles[i + 1]);
        vertices_.insert(vertices_.end(),
                         {Vertex{f.At(0.5f, 0.5f), {0.5f, 0.5f}, color}, Vertex{f.At(p.x, p.y), p, color},
                          Vertex{f.At(q.x, q.y), q, color}});
      }
    }
    return;
  }

  if (sprite && sprite->Sliced() && size.x > 0 && size.y > 0) return NineSlice(*sprite, f, size, color);
  Quad(f, {0, 0}, {1, 1}, {0, 0}, {1, 1}, color);
}

void UiRenderer::NineSlice(const Sprite& sprite, const Frame& f, Vec2 size, Vec4 color) {
  // The border keeps its size (one sprite pixel per interface unit), the middle stretches; a rectangle
  // smaller than the borders shrinks them alike, so a short fill stays a small rounded pill.
  Vec4 b = sprite.border;
  float shrink = std::min({1.0f, size.x / std::max(b.x + b.z, 1e-3f), size.y / std::max(b.y + b.w, 1e-3f)});
  float xs[4] = {0, b.x * shrink / size.x, 1 - b.z * shrink / size.x, 1};
  float ys[4] = {0, b.y * shrink / size.y, 1 - b.w * shrink / size.y, 1};
  float us[4] = {0, b.x / sprite.width, 1 - b.z / sprite.width, 1};
  float vs[4] = {0, b.y / sprite.height, 1 - b.w / sprite.height, 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        Quad(f, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
}

void UiRenderer::DrawText(const Text& text, const Frame& frame, Vec2 size, Vec4 color) {
  if (text.GetText().empty() || size.x <= 0 || size.y <= 0) return;
  // Pixels per interface unit here, so glyphs are rasterised at the size they are shown.
  float unit = frame.up.Length() / size.y;
  FontAtlas& font = text.bold ? bold_ : Regular();
  const FontAtlas::Face& face = font.At(static_cast<int>(std::lround(text.fontSize * unit)));
  float px = face.pixelSize / std::max(text.fontSize * unit, 1e-3f) * unit;  // atlas pixels per unit
  float width = size.x * px, height = size.y * px;                           // the rectangle in atlas pixels
  Use(face.texture, true);

  // Lines: the given breaks, then words wrapped to the rectangle's width.
  std::vector<int> cps = DecodeUtf8(text.GetText());
  auto advance = [&](int a, int b) {
    auto it = face.glyphs.find(a);
    float adv = it != face.glyphs.end() ? it->second.advance : 0;
    return adv + (b ? font.Kerning(face, a, b) : 0);
  };
  std::vector<std::vector<int>> lines(1);
  std::vector<float> widths(1, 0);
  size_t lastSpace = std::string::npos;
  for (int cp : cps) {
    if (cp == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      lastSpace = std::string::npos;
      continue;
    }
    std::vector<int>& line = lines.back();
    float w = widths.back() + advance(cp, 0) +
              (line.empty() ? 0 : advance(line.back(), cp) - advance(line.back(), 0));
    if (w > width + 0.5f && cp != ' ' && lastSpace != std::string::npos) {
      std::vector<int> rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
      line.resize(lastSpace);
      lines.push_back(rest);
      lines.back().push_back(cp);
      lastSpace = std::string::npos;
    } else {
      if (cp == ' ') lastSpace = line.size();
      line.push_back(cp);
    }
    widths.clear();
    for (auto& l : lines) {
      float lw = 0;
      for (size_t i = 0; i < l.size(); ++i) lw += advance(l[i], i + 1 < l.size() ? l[i + 1] : 0);
      widths.push_back(lw);
    }
  }

  float lineHeight = face.ascent - face.descent + face.lineGap;
  float block = face.ascent - face.descent + lineHeight * static_cast<float>(lines.size() - 1);
  Vec2 align = AlignmentPoint(text.alignment);
  float top = height - (height - block) * (1 - align.y);  // where the block's top sits
  // Positions snap to whole pixels when the rectangle is upright, which keeps small text sharp.
  bool upright = std::fabs(frame.right.y) < 1e-3f && std::fabs(frame.up.x) < 1e-3f;
  Vec2 origin = frame.origin;
  for (size_t l = 0; l < lines.size(); ++l) {
    float penX = (width - widths[l]) * align.x;
    float baseline = top - face.ascent - lineHeight * static_cast<float>(l);
    if (upright) {
      penX = std::round(origin.x + penX) - origin.x;
      baseline = std::round(origin.y + baseline) - origin.y;
    }
    const std::vector<int>& line = lines[l];
    for (size_t i = 0; i < line.size(); ++i) {
      auto it = face.glyphs.find(line[i]);
      if (it != face.glyphs.end() && it->second.x1 > it->second.x0) {
        const FontAtlas::Glyph& g = it->second;
        Vec2 p0{(penX + g.x0) / width, (baseline + g.y0) / height};
        Vec2 p1{(penX + g.x1) / width, (baseline + g.y1) / height};
        Quad(frame, p0, p1, {g.u0, g.v0}, {g.u1, g.v1}, color);
      }
      penX += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
    }
  }
}

}  // namespace vt

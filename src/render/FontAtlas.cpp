// Glyph atlases packed with stb_truetype, one per pixel size, so text is sharp at any screen density.
#include "render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Without this, Map returns false and Load reads the file into memory instead.
#define VT_MAPS_FILES 1
#endif

namespace vt {
namespace {

// Latin text, digits and punctuation, Latin-1 letters, and a few typographic signs.
const std::vector<std::pair<int, int>> kRanges = {
    {32, 95}, {160, 96}, {0x2018, 16}, {0x2190, 4}, {0x2605, 2}};

}  // namespace

// Each valid sequence gives one code point, and each byte that cannot start or complete one gives
// U+FFFD, so decoding moves on with every step.
std::vector<int> DecodeUtf8(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0 is one byte, 110 two, 1110 three, 11110 four.
    // Anything else, such as a stray continuation byte, gives 0.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For C3 A9 it is 1F, leaving 3; six more
    // bits, 29 hex, then make E9, an e with an acute accent.
    int cp = length == 1 ? c : c & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only its first byte is skipped, so good text behind it survives: E2
    // 41 42 reads as U+FFFD, A, B.
    i += ok ? length : 1;
  }
  return out;
}

// Defined here, where stbtt_fontinfo is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
  for (auto& [size, face] : faces_) glDeleteTextures(1, &face->texture);
  Unload();
}

// Unmapping needs the length, so it comes before size_ is reset. The font info still points into
// these bytes, so Load makes a new one afterwards.
void FontAtlas::Unload() {
#ifdef VT_MAPS_FILES
  if (mapped_) munmap(mapped_, size_);
#endif
  mapped_ = nullptr;
  read_.clear();
  data_ = nullptr;
  size_ = 0;
}

bool FontAtlas::Map(const std::string& path) {
#ifdef VT_MAPS_FILES
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* mapped = MAP_FAILED;
  // An empty file cannot be mapped; it falls through to the reading path, which ends in Load's
  // error.
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // A mapping outlives the descriptor it was made from.
  close(fd);
  if (mapped == MAP_FAILED) return false;
  mapped_ = mapped;
  size_ = static_cast<size_t>(st.st_size);
  data_ = static_cast<const unsigned char*>(mapped);
  return true;
#else
  (void)path;
  return false;
#endif
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
  Unload();
  if (!Map(path)) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file's size; a failed open counts
    // as 0.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    read_.assign(size > 0 ? static_cast<size_t>(size) : 0, 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(read_.data()), static_cast<std::streamsize>(read_.size())))
      read_.clear();
    data_ = read_.data();
    size_ = read_.size();
  }
  info_ = std::make_unique<stbtt_fontinfo>();
  // The size is tested first, so empty data never reaches the parser.
  if (size_ == 0 || !stbtt_InitFont(info_.get(), data_, stbtt_GetFontOffsetForIndex(data_, 0))) {
    if (error) *error = "cannot read the font " + path + " (install Debian's fonts-roboto)";
    return false;
  }
  return true;
}

// Needs a successful Load and a current GL context, since a size asked for the first time is
// packed and uploaded here.
const FontAtlas::Face& FontAtlas::At(int pixelSize) {
  // Clamped before the lookup, so sizes 2 and 4 share one face.
  pixelSize = std::clamp(pixelSize, 4, 256);
  if (auto it = faces_.find(pixelSize); it != faces_.end()) return *it->second;
  auto face = std::make_unique<Face>();
  face->pixelSize = pixelSize;
  // Maps the em square to pixelSize, as STBTT_POINT_SIZE does for the packing below; the two must
  // agree or line metrics and kerning would not match the glyphs.
  face->scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
  face->ascent = ascent * face->scale;
  face->descent = descent * face->scale;
  face->lineGap = gap * face->scale;

  int glyphCount = 0;
  for (auto& r : kRanges) glyphCount += r.second;
  // The smallest page of power-of-two sides (as wide as high, or twice as wide) the glyphs fit in: the
  // driver keeps the whole page.
  int width = 128, height = 64;
  // Doubles the width of a square page, otherwise the height. For 213 glyphs at size 32 the
  // estimate is about 239,900 pixels, so packing starts at 512 x 512.
  auto grow = [&] { (width == height ? width : height) *= 2; };
  while (static_cast<double>(width) * height < glyphCount * pixelSize * pixelSize * 1.1) grow();
  std::vector<unsigned char> pixels;
  std::vector<std::vector<stbtt_packedchar>> packed(kRanges.size());
  for (;; grow()) {
    // Every attempt starts from a blank page, since a failed one may have drawn some of its
    // glyphs.
    pixels.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr)) break;
    std::vector<stbtt_pack_range> ranges;
    for (size_t i = 0; i < kRanges.size(); ++i) {
      packed[i].assign(static_cast<size_t>(kRanges[i].second), stbtt_packedchar{});
      stbtt_pack_range r{};
      r.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
      r.first_unicode_codepoint_in_range = kRanges[i].first;
      r.num_chars = kRanges[i].second;
      r.chardata_for_range = packed[i].data();
      ranges.push_back(r);
    }
    int ok = stbtt_PackFontRanges(&pack, data_, 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    // Growth stops at 4096 rows even if the packing failed, which bounds the texture's size.
    if (ok || height >= 4096) break;
  }
  // Glyphs are smaller than their size squared: the page keeps only the rows they fill (and the empty one
  // under them, which the lowest glyphs' filtering reads), still a power of two high, so each glyph's
  // coordinates in it are exact.
  int used = 0;
  // With 200 rows filled, a 512-row page is halved to 256, which holds the 201 needed, and no
  // further.
  for (const auto& range : packed)
    for (const stbtt_packedchar& p : range) used = std::max(used, static_cast<int>(p.y1));
  while (height / 2 >= used + 1 && height > 1) height /= 2;
  for (size_t i = 0; i < kRanges.size(); ++i)
    for (int k = 0; k < kRanges[i].second; ++k) {
      const stbtt_packedchar& p = packed[i][static_cast<size_t>(k)];
      int cp = kRanges[i].first + k;
      // A blank with an advance, such as the space, stays: it still moves the pen.
      if (p.x1 <= p.x0 && p.xadvance == 0) continue;
      if (cp > 32 && !stbtt_FindGlyphIndex(info_.get(), cp)) continue;  // not in the font
      float invW = 1.0f / width, invH = 1.0f / height;
      // stb measures y downwards, so offsets are negated and top and bottom swapped: yoff -20 and
      // yoff2 5 become y0 -5 and y1 20, with v0 taken from the lower edge.
      face->glyphs[cp] = {p.xoff,      -p.yoff2,    p.xoff2,     -p.yoff,   p.x0 * invW,
                          p.y1 * invH, p.x1 * invW, p.y0 * invH, p.xadvance};
    }

  glGenTextures(1, &face->texture);
  glBindTexture(GL_TEXTURE_2D, face->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The map holds pointers, so the returned reference stays valid as more sizes are added.
  return *(faces_[pixelSize] = std::move(face));
}

// The font gives kerning in its own units; the face's scale turns it into pixels, negative where
// the pair moves closer.
float FontAtlas::Kerning(const Face& face, int left, int right) const {
  return stbtt_GetCodepointKernAdvance(info_.get(), left, right) * face.scale;
}

}  // namespace vt

// Text glyphs from a TrueType font, rasterised at the exact pixel sizes asked for, into coverage atlases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Gl.h"

struct stbtt_fontinfo;

namespace vt {

class FontAtlas {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // box relative to the pen on the baseline, pixels, y up
    float u0, v0, u1, v1;  // in the atlas
    float advance;
  };
  struct Face {
    GLuint texture = 0;
    int pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    std::map<int, Glyph> glyphs;                 // by code point
    float scale = 0;                             // font units to pixels
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads the font file; false and a message when it cannot be read or is not a TrueType font.
  bool Load(const std::string& path, std::string* error);
  // The face at that pixel size (built on first use; sizes are clamped to 4..256). Valid while the atlas
  // lives.
  const Face& At(int pixelSize);
  // Extra space between two code points at a face's size (kerning), pixels.
  float Kerning(const Face& face, int left, int right) const;

 private:
  bool Map(const std::string& path);  // false where the file cannot be mapped: it is read then
  void Unload();

  // The font file's bytes, read by every face built later: mapped from the file where the system can
  // (its pages are then the file's, shared with the system's cache, not the heap's), else read.
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  void* mapped_ = nullptr;
  std::vector<unsigned char> read_;
  std::unique_ptr<stbtt_fontinfo> info_;
  std::map<int, std::unique_ptr<Face>> faces_;
};

// Decodes UTF-8 into code points (a broken sequence reads as U+FFFD).
std::vector<int> DecodeUtf8(const std::string& text);

}  // namespace vt

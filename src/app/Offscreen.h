// An offscreen OpenGL context for screenshots without a window: EGL (Mesa), surfaceless or a pbuffer,
// drawing into a multisampled framebuffer that is resolved before the pixels are read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class OffscreenContext {
 public:
  // A current GL 3.3 core context (GLES 3.0 when desktop GL is not offered) with a framebuffer of
  // width x height pixels; nullptr and a message in error when the machine offers none.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Binds the (multisampled) framebuffer to draw the next frame into.
  void BeginFrame();
  // Resolves the frame and returns its RGBA pixels, top row first.
  std::vector<uint8_t> ReadFrame();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  // How the context was made ("surfaceless" or "pbuffer"), for messages.
  const std::string& Kind() const { return kind_; }

 private:
  OffscreenContext() = default;
  bool MakeFramebuffers(std::string* error);

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  int width_ = 0, height_ = 0, samples_ = 0;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
  std::string kind_;
};

}  // namespace vt

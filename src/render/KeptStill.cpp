// The kept still scene: two textures behind a framebuffer, and the pass that puts them back.
#include "render/KeptStill.h"

#include "platform/core/Log.h"
#include "render/Shaders.h"

namespace vt {

KeptStill::~KeptStill() {
  Drop();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void KeptStill::Drop() {
  valid_ = depthKept_ = false;
  still_.clear();
  moving_.clear();
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool KeptStill::Begin(int width, int height, uint64_t sceneLook, bool withDepth, std::string* error) {
  valid_ = depthKept_ = false;
  still_.clear();
  moving_.clear();
  if (failed_) return false;
  auto texture = [&](GLuint& t, GLenum internal, GLenum format, GLenum type, GLenum attachment) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, t, 0);
  };
  if (fbo_ && (width != width_ || height != height_)) Drop();
  bool made = false;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    texture(color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_COLOR_ATTACHMENT0);
    width_ = width;
    height_ = height;
    made = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (withDepth && !depth_) {  // made only once something solid moves: a screen's worth of memory
    texture(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_DEPTH_ATTACHMENT);
    made = true;
  }
  if (made && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Drop();
    failed_ = true;  // not asked again: the scene is then drawn whole where it changed, as ever
    if (error) *error = "the renderer cannot keep the still scene in textures; it redraws it instead";
    return false;
  }
  sceneLook_ = sceneLook;
  valid_ = true;
  depthKept_ = withDepth;
  return true;
}

bool KeptStill::CanRestore() {
  if (!HasDepth()) return false;
  if (!built_) {  // only once something solid moved: a drag alone never needs it
    built_ = true;
    std::string error;
    restorable_ = shader_.Build("kept", shaders::kKeptVertex, shaders::kKeptFragment, &error);
    if (!restorable_) Log::Error(error + "; the still scene is redrawn where it changed instead");
    if (!restorable_) return false;
    shader_.Use();
    glUniform1i(shader_.Uniform("uColor"), 0);
    glUniform1i(shader_.Uniform("uDepth"), 1);
    glGenVertexArrays(1, &vao_);
  }
  return restorable_;
}

void KeptStill::Restore() const {
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);  // depth is written only while the test is on
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  shader_.Use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace vt

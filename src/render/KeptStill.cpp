// The kept still scene: two textures behind a framebuffer, and the pass that puts them back.
#include "render/KeptStill.h"

#include "render/Shaders.h"

namespace vt {

KeptStill::~KeptStill() {
  Drop();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void KeptStill::Drop() {
  valid_ = false;
  still_.clear();
  moving_.clear();
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool KeptStill::Begin(int width, int height, uint64_t sceneLook, std::string* error) {
  valid_ = false;
  still_.clear();
  moving_.clear();
  if (failed_) return false;
  if (!built_) {
    built_ = true;
    failed_ = !shader_.Build("kept", shaders::kKeptVertex, shaders::kKeptFragment, error);
    if (failed_) return false;
    shader_.Use();
    glUniform1i(shader_.Uniform("uColor"), 0);
    glUniform1i(shader_.Uniform("uDepth"), 1);
    glGenVertexArrays(1, &vao_);
  }
  if (!fbo_ || width != width_ || height != height_) {
    Drop();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenTextures(1, &depth_);
    auto texture = [](GLuint t, GLenum internal, GLenum format, GLenum type, int w, int h) {
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    texture(color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    texture(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Drop();
      failed_ = true;  // not asked again: the scene is then drawn whole where it changed, as ever
      if (error) *error = "the renderer cannot keep the still scene in textures; it redraws it instead";
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  sceneLook_ = sceneLook;
  valid_ = true;
  return true;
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

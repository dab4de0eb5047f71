/*
 * Builds a GL program from two shader sources and feeds it uniforms. The constructor compiles both
 * stages, links them and leaves `program_` at 0 if a step fails, logging the driver's message.
 * Setters go through `Location`, which asks GL once per name, and they write to whichever program
 * is bound, so `Use` must come first.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Returns 0 on failure, after deleting the shader object.
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(Str("shader ", name, " does not compile: ", log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, std::string name)
    : name_(std::move(name)) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name_);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
  // Both stages are compiled before this test, so errors in either are logged in one run.
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      Log::Error(Str("shader ", name_, " does not link: ", log));
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A linked program keeps its attached shaders alive; deleting them here lets GL free them
  // together with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  // A name the program lacks is cached as -1, which GL's uniform calls silently ignore.
  if (it == locations_.end())
    it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform)).first;
  return it->second;
}

void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, const Vec3& v) {
  glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const Vec4& v) {
  glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const Mat4& m) {
  // GL_FALSE because glm already stores matrices column by column, as GL expects.
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* u, const Mat3& m) {
  glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine

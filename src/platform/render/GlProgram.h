/*
 * Owns one GL program from construction to destruction; copying is disabled because two owners
 * would delete the same name. Callers check `ok`, bind with `Use`, then call `Set`.
 */
#pragma once
// A compiled GL program with its uniform locations looked up by name once.
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace engine {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource, std::string name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return program_ != 0; }
  void Use() const;
  int Location(const char* uniform);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, const Vec3& v);
  void Set(const char* uniform, const Vec4& v);
  void Set(const char* uniform, const Mat4& m);
  void Set(const char* uniform, const Mat3& m);

 private:
  // 0 means compiling or linking failed.
  unsigned program_ = 0;
  std::string name_;
  // Stays valid because the program is linked only once.
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine

#pragma once
// How a mesh looks: a colour, a main texture and the shading.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class Texture;

class Material {
 public:
  enum class Shading {
    Lit,    ///< lights, a specular highlight and a faint reflection: glossy balls
    Unlit,  ///< the texture and colour as they are
  };

  static std::shared_ptr<Material> Create(const Color& color = Color::White(),
                                          std::shared_ptr<Texture> texture = nullptr,
                                          Shading shading = Shading::Lit);

  std::string name;
  Shading shading = Shading::Lit;
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  /// 0 (matte) .. 1 (polished): the tightness and strength of the highlight.
  float glossiness = 0.85f;
  /// Drawn after the opaque meshes, blended by the colour's alpha, without writing depth.
  bool transparent = false;

  /// Named colours ("_Color" is `color`); materials re-coloured per team use their own names.
  void SetColor(const std::string& property, const Color& c);
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const;

 private:
  std::map<std::string, Color> colors_;
};

}  // namespace engine

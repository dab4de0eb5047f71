/*
 * Builds materials and keeps their named colours, routing "_Color" to the public color field so
 * that code using either route sees the same value.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Material> Material::Create(const Color& color, std::shared_ptr<Texture> texture,
                                           Shading shading) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = std::move(texture);
  m->shading = shading;
  return m;
}

void Material::SetColor(const std::string& property, const Color& c) {
  if (property == "_Color") {
    color = c;
    return;
  }
  colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color;
  // Looked up with find, since operator[] would insert an entry and make HasColor true for a name
  // nobody set.
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasColor(const std::string& property) const {
  return property == "_Color" || colors_.count(property) != 0;
}

}  // namespace engine

// A material: which shader draws a surface and its named properties ("_Color" base
// colour, "_MainTex" main texture, "_TintColor" a tint multiplied in, "_Glow" extra rim,
// "_isEraser" read by the texture painter …). Shared by pointer; clone() for a private copy.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/mathutil.h"
#include "engine/core/mesh.h"  // materials and meshes travel together (MeshPtr)

namespace mw {

class Texture;

enum class ShaderKind {
  Toon,              // lit cartoon shading (default)
  Unlit,             // colour × texture, opaque
  UnlitTransparent,  // colour × texture, alpha blended
  Sprite,            // like UnlitTransparent, both faces drawn
};

class Material {
 public:
  static constexpr int kQueueBackground = 1000;
  static constexpr int kQueueOpaque = 2000;
  static constexpr int kQueueTransparent = 3000;

  explicit Material(ShaderKind kind = ShaderKind::Toon, std::string name = "");
  static std::shared_ptr<Material> create(ShaderKind kind = ShaderKind::Toon,
                                          const Color& color = Color(1));
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  std::string name;
  ShaderKind shader() const { return shader_; }
  // Changing the shader resets the render queue to that shader's own.
  void setShader(ShaderKind k);

  // Draw order: queues below 2500 are opaque (depth tested and written, front to back),
  // and of them those below 1500 are the background, drawn after the other opaque ones
  // (the big walls behind the scene: what stands in front hides part of them, and the
  // hidden part costs no shading); the rest transparent (alpha blended, drawn back to
  // front after the opaque ones, no depth write).
  int renderQueue() const { return queue_; }
  void setRenderQueue(int q) { queue_ = q; }
  bool isTransparent() const { return queue_ >= 2500; }
  bool isBackground() const { return isBackgroundQueue(queue_); }
  static bool isBackgroundQueue(int queue) { return queue < 1500; }
  void setTransparent(bool t) { queue_ = t ? kQueueTransparent : kQueueOpaque; }
  bool doubleSided = false;  // Sprite materials are always double sided

  // Missing colours read as white, floats and ints as 0, textures as null.
  void setColor(const std::string& prop, const Color& c) { colors_[prop] = c; }
  Color getColor(const std::string& prop) const;
  void setFloat(const std::string& prop, float v) { floats_[prop] = v; }
  float getFloat(const std::string& prop) const;
  void setInt(const std::string& prop, int v) { ints_[prop] = v; }
  int getInt(const std::string& prop) const;
  void setTexture(const std::string& prop, std::shared_ptr<Texture> t) { textures_[prop] = std::move(t); }
  std::shared_ptr<Texture> getTexture(const std::string& prop) const;
  bool hasProperty(const std::string& prop) const;

  // Shorthands for the common properties.
  Color color() const { return getColor("_Color"); }
  void setColor(const Color& c) { setColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

 private:
  ShaderKind shader_;
  int queue_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace mw

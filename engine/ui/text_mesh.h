// A text in the 3D world: a line of the font drawn into a picture of its own and shown
// on a quad at the object (centred on it, facing -z like the camera's view), one world
// unit per `characterSize` of line height. The picture is drawn again only when the
// text, the colour or the size changed.
#pragma once
#include <memory>
#include <string>

#include "engine/core/describe.h"

namespace mw {

class MeshRenderer;
class Texture;
class Material;

class TextMesh : public Component {
  MW_COMPONENT(TextMesh)
 public:
  TextMesh() = default;
  TextMesh(const TextMesh& o) : Component(o), text(o.text), characterSize(o.characterSize), color(o.color) {}

  std::string text;
  float characterSize = 0.1f;  // world height of one line
  Color color{1, 1, 1, 1};

  void lateUpdate() override;
  void awake() override { lateUpdate(); }
  // Draws the picture now when something changed (lateUpdate does it every frame).
  void refresh() { lateUpdate(); }
  Texture* picture() const { return picture_.get(); }
  void describe(Describer& d) override;

 private:
  std::string shownText_;
  float shownSize_ = -1;
  Color shownColor_{-1, -1, -1, -1};
  std::shared_ptr<Texture> picture_;
  std::shared_ptr<Material> material_;
};

}  // namespace mw

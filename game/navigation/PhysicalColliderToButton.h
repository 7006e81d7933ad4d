// Makes a 3D prop with a collider behave as an interface button: a press and release of
// the pointer over the prop runs the button's press action, and the prop dips under the
// finger like a pressed button.
#pragma once
#include "engine/core/describe.h"

namespace mw {
namespace ui {
class Button;
}

class PhysicalColliderToButton : public Component {
  MW_COMPONENT(PhysicalColliderToButton)
 public:
  Ref<ui::Button> ButtonToInvoke;

  void update() override;
  void onDisable() override;
  void describe(Describer& d) override;

 private:
  bool underPointer() const;
  void setPressedLook(bool pressed);

  bool pressed_ = false;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace mw

// The light-level readout: the ambient light sensor's illuminance in lux, written every
// frame into the 3D text on its own object (0 on a device without a sensor).
#pragma once
#include "engine/core/describe.h"

namespace mw {

class TextMesh;
class LightSensor;

class LighSensor : public Component {
  MW_COMPONENT(LighSensor)
 public:
  void start() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  Ref<TextMesh> tm;
  LightSensor* test = nullptr;  // the platform's sensor, which outlives the scene
};

}  // namespace mw

#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "game/presentation/Quality.h"

namespace quorvex {

/// Keeps the full-screen image effects of its camera (every component on the object that is a
/// qv::ImageEffect: the outline, the bloom) for the grades that can afford them. On a software
/// renderer each full-screen pass costs about as much as drawing the scene, so below
/// `minimumQuality` they are switched off when the camera wakes; the picture stays the same
/// otherwise.
class ImageEffectQuality : public qv::Component {
    QV_COMPONENT(ImageEffectQuality)
  public:
    /// The weakest grade that keeps the effects.
    Quality minimumQuality = Quality::Medium;

    /// Designer field: minimumQuality.
    static void DescribeFields(qv::FieldTableBuilder<ImageEffectQuality>& b);

    /// Switches the object's image effects off when the device grade is below minimumQuality.
    void Awake() override;
    /// How many image effects Awake switched off.
    int SwitchedOff() const { return switchedOff; }

  private:
    int switchedOff = 0;
};

}  // namespace quorvex

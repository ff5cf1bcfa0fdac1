/*
 * Switches a camera object's full-screen effects off once, at wake-up, when the device grade ranks
 * below a designer-set minimum. Nothing here turns them on again or follows a later change of
 * grade.
 */
#include "game/presentation/ImageEffectQuality.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageEffect.h"
#include "game/presentation/QualityManager.h"

namespace quorvex {

void ImageEffectQuality::DescribeFields(qv::FieldTableBuilder<ImageEffectQuality>& b) {
    b.Name("ImageEffectQuality").Field("minimumQuality", &ImageEffectQuality::minimumQuality);
}

void ImageEffectQuality::Awake() {
    const Quality grade = QualityManager::CurrentQuality();
    if (grade >= minimumQuality)
        return;
    for (qv::ImageEffect* effect : GetGameObject().GetComponents<qv::ImageEffect>()) {
        // ImageEffect is a base beside Component, so a cross-cast is needed to reach the enabled
        // switch. Effects that are already off stay out of the count.
        auto* component = dynamic_cast<qv::Component*>(effect);
        if (component && component->Enabled()) {
            component->SetEnabled(false);
            ++switchedOff;
        }
    }
    if (switchedOff > 0)
        qv::Log::Plain("Image effects off on the " + QualityName(grade) + " grade (" +
                       std::to_string(switchedOff) + " switched off)");
}

}  // namespace quorvex

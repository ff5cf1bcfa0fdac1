/*
 * Ties the hanging seat to the rotator above it, starts that rotator on request, and answers
 * whether a racer can be hung here.
 */
#include "game/racer/Swing.h"

#include "engine/core/Log.h"
#include "game/racer/SwingRotate.h"

namespace quorvex {

void Swing::DescribeFields(qv::FieldTableBuilder<Swing>& b) {
    b.Name("Swing");
    PlatformBase::DescribeBaseFields(b);
    b.Field("exitForce", &Swing::exitForce)
        .Field("exitGravity", &Swing::exitGravity)
        .Field("SwingPoint", &Swing::SwingPoint);
}

void Swing::Awake() {
    rotator = GetGameObject().GetComponentInParent<SwingRotate>();
}

void Swing::StartSwing() {
    if (SwingRotate* r = rotator.Get())
        r->SetEnabled(true);
}

bool Swing::HasHangPoint() const {
    if (SwingPoint)
        return true;
    // The flag is mutable so that this const query can set it; attach attempts repeat every
    // physics step and would otherwise log each time.
    if (!reported) {
        reported = true;
        qv::Log::Warning("Swing '" + GetGameObject().Path() + "': no SwingPoint; no racer can hang on it");
    }
    return false;
}

}  // namespace quorvex

/*
 * Exposes the brake volume's strength and direction to templates under their field names.
 */
#include "game/racer/BreakForce.h"

namespace quorvex {

void BreakForce::DescribeFields(qv::FieldTableBuilder<BreakForce>& b) {
    b.Name("BreakForce")
        .Field("breakPower", &BreakForce::breakPower)
        .Field("breakDirection", &BreakForce::breakDirection);
}

}  // namespace quorvex

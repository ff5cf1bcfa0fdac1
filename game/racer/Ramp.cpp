/*
 * Gives the field table the ramp's name and base fields.
 */
#include "game/racer/Ramp.h"

namespace quorvex {

void Ramp::DescribeFields(qv::FieldTableBuilder<Ramp>& b) {
    b.Name("Ramp");
    DescribeBaseFields(b);
}

}  // namespace quorvex

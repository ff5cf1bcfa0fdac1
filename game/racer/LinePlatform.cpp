/*
 * Decides whether a line obstacle can be ridden, testing its ends and factor afresh on every call
 * but warning only once per obstacle for each kind of fault.
 */
#include "game/racer/LinePlatform.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/racer/ObstacleLine.h"

namespace quorvex {

bool LinePlatform::CheckLine(const char* kind, const char* verb) const {
    // HasEnds must come first, because StartPoint and FinishPoint dereference the end objects.
    const bool ok = HasEnds() && !ObstacleLine::IsDegenerate(StartPoint(), FinishPoint());
    if (!ok && !reportedLine) {
        reportedLine = true;
        qv::Log::Warning(std::string(kind) + " '" + GetGameObject().Path() +
                         "': needs a start and a finish object apart from each other; no racer can " + verb +
                         " it");
    }
    return ok;
}

bool LinePlatform::CheckFactor(const char* kind, const char* field, float factor, const char* verb) const {
    // NaN fails the comparison; infinity passes it and is caught by isfinite.
    if (factor > 0.0f && std::isfinite(factor))
        return true;
    if (!reportedFactor) {
        reportedFactor = true;
        qv::Log::Warning(std::string(kind) + " '" + GetGameObject().Path() + "': " + field + " " +
                         std::to_string(factor) + " is not above 0; no racer can " + verb + " it");
    }
    return false;
}

}  // namespace quorvex

/*
 * Supplies fixed bone name lists, each built on its first call and returned by reference, so all
 * callers share one copy. A name's position is its bone index: Bike_WheelR is 0 in the wheel list
 * but 3 in the glow list.
 */
#include "game/presentation/art/RiderRigLayout.h"

namespace quorvex {

const std::vector<std::string>& RiderRigLayout::CharacterBones() {
    static const std::vector<std::string> bones = {
        "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm_L",
        "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
        "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};
    return bones;
}

const std::vector<std::string>& RiderRigLayout::BikeFrameBones() {
    static const std::vector<std::string> bones = {"Bike_Frame", "Bike_Bar", "Bike_Crank"};
    return bones;
}

const std::vector<std::string>& RiderRigLayout::BikeWheelBones() {
    static const std::vector<std::string> bones = {"Bike_WheelR", "Bike_WheelF"};
    return bones;
}

// Spelled out rather than joined from the two lists above, so a bone added to either must be added
// here too.
const std::vector<std::string>& RiderRigLayout::BikeGlowBones() {
    static const std::vector<std::string> bones = {"Bike_Frame", "Bike_Bar", "Bike_Crank", "Bike_WheelR",
                                                   "Bike_WheelF"};
    return bones;
}

}  // namespace quorvex

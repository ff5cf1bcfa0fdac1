/*
 * Grades the device from two memory readings and keeps the result in static state. The first
 * CurrentQuality call triggers the grading, so an override has to be set before it.
 */
#include "game/presentation/QualityManager.h"

#include <algorithm>
#include <string>

#include "engine/app/DeviceInfo.h"
#include "engine/core/Log.h"

namespace quorvex {

Quality QualityManager::CurrentQuality() {
    if (!hasInit)
        DetectQuality();
    return currentQuality;
}

bool QualityManager::WillShowFx() {
    return CurrentQuality() != Quality::Worst;
}

void QualityManager::DetectQuality() {
    hasInit = true;
    const Quality memory = GetMemoryQuality();
    // Also sets IsNoShadow as a side effect, so it has to run before that flag is logged below.
    const Quality graphics = GetGMemoryQuality();
    // The enum values rise with quality, so min picks the weaker grade: 4096 MB system (High) with
    // 800 MB graphics (Low) gives Low.
    const Quality device = std::min(memory, graphics);
    currentQuality = overrideQuality.value_or(device);
    qv::Log::Plain("Quality :" + QualityName(currentQuality));
    qv::Log::Plain("Mem: " + std::to_string(qv::DeviceInfo::SystemMemoryMB()));
    qv::Log::Plain("Graphic Mem :" + std::to_string(qv::DeviceInfo::GraphicsMemoryMB()));
    qv::Log::Plain(std::string("IsNoShadow:") + (IsNoShadow ? "True" : "False"));
    if (overrideQuality)
        qv::Log::Plain("Quality " + QualityName(currentQuality) +
                       " chosen on the command line (the device grades " + QualityName(device) + ")");
}

void QualityManager::OverrideQuality(std::optional<Quality> grade) {
    // Leaves hasInit and the stored grade alone, so after a grading this shows only once
    // DetectQuality runs again.
    overrideQuality = grade;
}

Quality QualityManager::GetGMemoryQuality() {
    const int g = qv::DeviceInfo::GraphicsMemoryMB();
    // Separate from the grade limits: 1010 MB turns shadows off yet still grades Medium.
    if (g < 1024)
        IsNoShadow = true;
    if (g <= 512)
        return Quality::Worst;
    if (g < 1000)
        return Quality::Low;
    if (g < 1500)
        return Quality::Medium;
    return Quality::High;
}

Quality QualityManager::GetMemoryQuality() {
    const int m = qv::DeviceInfo::SystemMemoryMB();
    if (m < 512)
        return Quality::Worst;
    if (m < 1024)
        return Quality::Low;
    if (m < 2100)
        return Quality::Medium;
    return Quality::High;
}

void QualityManager::ResetForTests() {
    hasInit = false;
    IsNoShadow = false;
    currentQuality = Quality::Low;
    overrideQuality.reset();
}

}  // namespace quorvex

#pragma once
#include <optional>

#include "game/presentation/Quality.h"

namespace quorvex {

/// Grades the device once per run from its system and graphics memory (engine DeviceInfo) into
/// a Quality; other systems lower their graphics settings, effects, navigation budget and sound
/// defaults on weaker grades. Static class, main thread only.
class QualityManager {
  public:
    QualityManager() = delete;

    /// Set by the grading when the graphics memory is below 1024 MB: shadows stay off. Only the
    /// grading (and ResetForTests) writes it; it is never cleared by a later grading.
    static inline bool IsNoShadow = false;

    /// The device's grade; the first read grades the device (DetectQuality), later reads return
    /// the stored grade without re-reading the device.
    static Quality CurrentQuality();
    /// True unless the grade is Worst: particle effects and similar extras are shown.
    static bool WillShowFx();

    /// Grades the device now and stores the result: the lower of the system-memory and the
    /// graphics-memory grade. Writes the four log lines "Quality :<grade>", "Mem: <MB>",
    /// "Graphic Mem :<MB>" and "IsNoShadow:True|False". Normally reached through CurrentQuality.
    static void DetectQuality();
    /// The graphics-memory grade: <= 512 MB Worst, < 1000 Low, < 1500 Medium, else High. Sets
    /// IsNoShadow when the graphics memory is below 1024 MB.
    static Quality GetGMemoryQuality();
    /// The system-memory grade alone: < 512 MB Worst, < 1024 Low, < 2100 Medium, else High.
    static Quality GetMemoryQuality();

    /// Makes the next grading (and so the whole run) use `grade` instead of the device's own grade;
    /// the device is still read and logged, and IsNoShadow still follows its graphics memory.
    /// A tester's switch (`--quality`): call it before anything reads CurrentQuality. An empty
    /// value goes back to the device's grade for the next grading.
    static void OverrideQuality(std::optional<Quality> grade);

    /// Forgets the grade, the no-shadow flag and any override (back to the start-of-run state), so that a
    /// test can grade again after changing DeviceInfo's override.
    static void ResetForTests();

  private:
    static inline bool hasInit = false;
    static inline Quality currentQuality = Quality::Low;
    static inline std::optional<Quality> overrideQuality;
};

}  // namespace quorvex

#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/presentation/QualityManager.h"
#include "game/racer/IRacerEffects.h"

namespace quorvex::test {

/// An effects stand-in that records every request. Installs itself while it lives.
class RecordingRacerEffects : public IRacerEffects {
  public:
    struct Request {
        std::string what;  ///< "JumpFx", "FallSmoke", "BigFallSmoke", "DieFx"
        glm::vec3 position{0.0f};
    };
    RecordingRacerEffects() { IRacerEffects::SetCurrent(this); }
    ~RecordingRacerEffects() override { IRacerEffects::SetCurrent(nullptr); }
    RecordingRacerEffects(const RecordingRacerEffects&) = delete;
    RecordingRacerEffects& operator=(const RecordingRacerEffects&) = delete;

    std::vector<Request> requests;

    /// The device grade decides, as with the particle manager.
    bool WillShowFx() const override { return QualityManager::WillShowFx(); }

    void ShowJumpFx(const glm::vec3& position) override { requests.push_back({"JumpFx", position}); }
    void ShowFallSmoke(const glm::vec3& position, bool isBig) override {
        requests.push_back({isBig ? "BigFallSmoke" : "FallSmoke", position});
    }
    void PlayDieFx(const glm::vec3& position) override { requests.push_back({"DieFx", position}); }
    /// The names of the requests, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : requests)
            out.push_back(r.what);
        return out;
    }
};

}  // namespace quorvex::test

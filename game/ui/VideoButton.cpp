/*
 * Handles an offered video from button to end: Update shows the matching button, Press registers
 * the end handler and requests the video, and Finish informs the race manager and any listeners.
 */
#include "game/ui/VideoButton.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/ui/Tools.h"

namespace quorvex {

void VideoButton::Update(bool ready) {
    Tools::SetActive(active, ready);
    Tools::SetActive(greyed, !ready);
    // The flag survives a drop in readiness, so ready, not ready, ready sends one event until
    // NewShowing clears it.
    if (ready && !isVideoShow) {
        FlurryManager::VideoBtnShow(position);
        isVideoShow = true;
    }
}

bool VideoButton::Press(std::function<void(bool completed)> finished) {
    if (!Tools::VideoReady())
        return false;
    Tools::ButtonSound(1);
    // The handler is stored before the video is requested, so it is in place however soon the
    // video ends.
    Platform::OnVideoAdsFinished = std::move(finished);
    if (GameManager* gm = GameManager::Instance())
        gm->ShowRewardVideo();
    FlurryManager::VideoBtnClick(position);
    return true;
}

void VideoButton::Finish(bool completed) {
    if (GameManager* gm = GameManager::Instance())
        gm->RewardedVideoDisplayed(completed);
    if (Platform::OnVideoAdsStateChange.HasSubscribers())
        Platform::OnVideoAdsStateChange.Invoke(Tools::VideoReady());
}

}  // namespace quorvex

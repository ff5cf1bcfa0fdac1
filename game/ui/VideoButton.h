#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}

namespace quorvex {

/// The rewarded-video button every screen that offers a video shares: an active button and its
/// greyed twin, the "shown" analytics once per showing, the press that hands the video's end to
/// the screen, and the common end of every video.
class VideoButton {
  public:
    /// The analytics position of the screen ("RaceAgain").
    std::string position;
    /// The active button and its greyed twin (designer-set on the screen).
    qv::Ref<qv::GameObject> active, greyed;
    /// VideoBtnShow already sent for the current showing.
    bool isVideoShow = false;

    /// A new showing of the screen: the shown event may be sent again.
    void NewShowing() { isVideoShow = false; }
    /// Shows the active button when `ready`, else the greyed one; the first active showing sends
    /// VideoBtnShow(position).
    void Update(bool ready);
    /// The active button pressed: nothing unless a video is ready; otherwise sound 1, `finished`
    /// becomes the video's end handler, the race manager shows the video and VideoBtnClick is sent.
    /// Returns whether the video was asked for.
    bool Press(std::function<void(bool completed)> finished);
    /// What every video end does after the screen's own reward: the race manager's pacing and, if
    /// anything listens, the new readiness.
    static void Finish(bool completed);
};

}  // namespace quorvex

#pragma once
#include "engine/core/Event.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

class Level;

/// The race manager's four announcements, to which every racer, the level, each opponent brain
/// and the screen manager subscribe. They live here, beside the racers that must subscribe to them
/// before the race manager exists; GameManager raises them and re-exports them under its own name
/// (`static inline auto& StartSearchingEvent = RaceEvents::StartSearchingEvent;` and so on).
/// Subscribers keep the qv::EventToken as a field so that the subscription ends with them.
class RaceEvents {
  public:
    RaceEvents() = delete;
    /// A race is being prepared: racers choose their skins, the search screen opens.
    static inline qv::Event<> StartSearchingEvent;
    /// The level of the coming race was created (racers reset and stand still).
    static inline qv::Event<Level*> LevelCreatedEvent;
    /// The countdown ended: racers ride.
    static inline qv::Event<Level*> GameStartedEvent;
    /// The race ended for the human racer with `rank` (1 = won).
    static inline qv::Event<GameDefine::GameMode, int> GameFinishedEvent;
};

}  // namespace quorvex

#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "game/shared/TutorialType.h"

namespace quorvex {

/// A stop of the tutorial race: put it on a trigger volume of the tutorial level (the piece
/// assets/Prefabs/Pieces/TutorialPoint.json) or, for the tap-to-start stop, on a plain object of the
/// scene (TutorialsManager.StartPoint). The racers' trigger handler finds it by its type name and
/// tells the tutorial (ITutorialPoints); the point itself does nothing. The tutorial deactivates the
/// point's object once its one tap is used, so keep nothing else on that object.
class TutorialPoint : public qv::Component {
    QV_COMPONENT(TutorialPoint)
  public:
    /// What this stop teaches (designer-set).
    TutorialType CurTutorialType = TutorialType::start;

    /// Designer fields ("CurTutorialType").
    static void DescribeFields(qv::FieldTableBuilder<TutorialPoint>& b);
};

}  // namespace quorvex

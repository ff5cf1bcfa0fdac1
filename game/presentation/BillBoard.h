#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {
class UIRect;
}

namespace quorvex {

/// Keeps a widget above an object and turned toward the main camera (the racers' head info).
/// Transforms belong to their objects in this engine, so the cached "transforms" are references
/// to the objects.
///
/// Two kinds of widget: a 3-D object is moved to the followed object's position + (0, height, 0)
/// and turned to face the camera. A screen widget (an object with a UIRect, under a UI root) is
/// drawn flat on the screen, so it always faces the camera: its pivot is put where the camera
/// sees that point (Transform local position, reference units), and it is made transparent while
/// the point is behind the camera. A PlayerHeadInfo on the same object binds the billboard: its
/// BoundTarget and BoundHeightOffset are taken over each frame (the racer binds its head info).
class BillBoard : public qv::Component {
    QV_COMPONENT(BillBoard)
  public:
    /// Object to follow (null: the widget stays where it is and only turns).
    qv::Ref<qv::GameObject> mBindObj;
    /// Height above the followed object.
    float mDeltaHeight = 2.25f;
    qv::Ref<qv::GameObject> mCameraTransform;  ///< cached main camera's object
    qv::Ref<qv::GameObject> mTransform;        ///< cached own object
    qv::Ref<qv::GameObject> mBindObjTrans;     ///< cached followed object
    /// Offset from the followed object: (0, mDeltaHeight, 0).
    glm::vec3 mPosition{0.0f, 2.25f, 0.0f};

    /// The designer fields, by the names templates use.
    static void DescribeFields(qv::FieldTableBuilder<BillBoard>& b);

    /// The followed object.
    qv::GameObject* BindObj() const { return mBindObj.Get(); }
    /// Sets the followed object and caches it.
    void SetBindObj(qv::GameObject* object);
    /// Height above the followed object.
    float DeltaHeight() const { return mDeltaHeight; }
    /// Sets the height; a changed value also moves the offset to (0, value, 0).
    void SetDeltaHeight(float value);

    /// Remembers the main camera (if any) and faces it.
    void Awake() override;
    /// Turns back to identity, faces the camera and parks the widget out of sight until its first
    /// update.
    void OnEnable() override;
    /// Caches the followed object and the offset.
    void Start() override;
    /// Follows the bound object and faces the camera (after everything has moved).
    void LateUpdate() override;

  private:
    qv::GameObject* FindCamera();
    void FaceCamera();
    void TakeHeadInfoBinding();
    void FollowOnScreen(qv::UIRect& widget);
};

}  // namespace quorvex

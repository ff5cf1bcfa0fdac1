/*
 * Keeps an object over a bound target and turned to the camera. Each LateUpdate first takes over
 * the target from a PlayerHeadInfo on the same object, then finds the camera. An object with a
 * UIRect is then placed at the target's projected screen point, while any other is moved in the
 * world and rotated. The camera reference is cached and shared by both ways.
 */
#include "game/presentation/BillBoard.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "game/racer/PlayerHeadInfo.h"

namespace quorvex {

void BillBoard::DescribeFields(qv::FieldTableBuilder<BillBoard>& b) {
    b.Name("BillBoard")
        .Field("mBindObj", &BillBoard::mBindObj)
        .Field("mDeltaHeight", &BillBoard::mDeltaHeight);
}

void BillBoard::SetBindObj(qv::GameObject* object) {
    mBindObj = qv::Ref<qv::GameObject>(object);
    mBindObjTrans = mBindObj;
}

void BillBoard::SetDeltaHeight(float value) {
    if (value != mDeltaHeight) {
        // The offset is rebuilt only here and in Start, so setting `mDeltaHeight` directly later
        // on would not move the object.
        mDeltaHeight = value;
        mPosition = glm::vec3(0.0f, value, 0.0f);
    }
}

qv::GameObject* BillBoard::FindCamera() {
    if (qv::GameObject* cam = mCameraTransform.Get())
        return cam;
    // Reached when no camera is cached yet or the cached one is gone. The result is null while the
    // world has no main camera.
    if (qv::Camera* main = qv::Camera::Main(GetGameObject().GetWorld()))
        mCameraTransform = qv::Ref<qv::GameObject>(&main->GetGameObject());
    return mCameraTransform.Get();
}

void BillBoard::FaceCamera() {
    qv::GameObject* cam = mCameraTransform.Get();
    if (!cam)
        return;
    // Look at own position + the camera's rotation applied to (0, 0, -1), with the camera's up: the
    // widget's +z then points back toward the camera (LateUpdate turns it round afterwards).
    const glm::quat camRot = cam->GetTransform().Rotation();
    const glm::vec3 forward = glm::normalize(camRot * glm::vec3(0, 0, -1));
    const glm::vec3 up = camRot * glm::vec3(0, 1, 0);
    glm::vec3 right = glm::cross(up, forward);
    // Normalizing a vector of almost no length would put invalid numbers into the rotation, so the
    // old one is kept.
    if (glm::length(right) < 1e-6f)
        return;
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    GetTransform().SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

void BillBoard::Awake() {
    if (FindCamera() && !GetGameObject().GetComponent<qv::UIRect>())
        FaceCamera();
}

void BillBoard::OnEnable() {
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* widget = GetGameObject().GetComponent<qv::UIRect>()) {
        // Out of sight until the first update places it.
        widget->alpha = 0.0f;
        return;
    }
    if (FindCamera()) {
        FaceCamera();
        // Parked below the scene; LateUpdate brings it up once a target is bound.
        GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
    }
}

void BillBoard::Start() {
    if (mBindObj) {
        // A height loaded from the scene did not pass through SetDeltaHeight, so the offset is set
        // here.
        mPosition = glm::vec3(0.0f, mDeltaHeight, 0.0f);
        mBindObjTrans = mBindObj;
    }
    mTransform = qv::Ref<qv::GameObject>(&GetGameObject());
}

void BillBoard::TakeHeadInfoBinding() {
    const auto* head = GetGameObject().GetComponent<PlayerHeadInfo>();
    // The height offset is read only when the target changes. A head whose target became null
    // clears the binding too.
    if (!head || head->BoundTarget() == mBindObj.Get())
        return;
    SetBindObj(head->BoundTarget());
    SetDeltaHeight(head->BoundHeightOffset());
}

void BillBoard::FollowOnScreen(qv::UIRect& widget) {
    qv::GameObject* camObject = mCameraTransform.Get();
    const qv::Camera* camera = camObject ? camObject->GetComponent<qv::Camera>() : nullptr;
    const qv::UIRoot* root = widget.Root();
    qv::GameObject* bound = mBindObj.Get();
    // A widget that cannot be placed is hidden, so it does not hang at its last spot.
    if (!camera || !root || !bound) {
        widget.alpha = 0.0f;
        return;
    }
    const glm::vec3 world = bound->GetTransform().Position() + mPosition;
    // Both conversions may yield nothing, and either failure hides the widget for this frame.
    const std::optional<glm::vec2> seen = qv::UIRoot::ProjectWorldPoint(*camera, world, root->ScreenPixels());
    const std::optional<glm::vec3> local = seen ? widget.LocalPositionFor(*seen) : std::nullopt;
    if (!local) {
        widget.alpha = 0.0f;
        return;
    }
    GetTransform().SetLocalPosition(*local);
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    widget.alpha = 1.0f;
}

void BillBoard::LateUpdate() {
    // Comes before the camera check, so the binding stays current even while there is no camera.
    TakeHeadInfoBinding();
    if (!FindCamera())
        return;
    if (auto* widget = GetGameObject().GetComponent<qv::UIRect>()) {
        FollowOnScreen(*widget);
        return;
    }
    if (qv::GameObject* bound = mBindObj.Get())
        GetTransform().SetPosition(bound->GetTransform().Position() + mPosition);
    FaceCamera();
    // Multiplying on the right turns the object about its own y axis. For an unrotated camera
    // FaceCamera gives a half turn about y, and this second one brings an object without a rotated
    // parent back to no rotation, with +z toward the viewer.
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                    glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

}  // namespace quorvex

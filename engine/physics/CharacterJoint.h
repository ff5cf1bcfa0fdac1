#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class RigidBody;
class PhysicsWorld;
struct JointLink;

/// A ball joint: keeps a point of this object's rigid body (the anchor) on a point of the connected
/// body, leaving rotation free. Rope segments hang from each other with it. Put it on an object that
/// has a RigidBody; with no connected body the anchor is held at the world point where it was when
/// the joint was made.
///
/// The joint exists while it is enabled, its object active, and both bodies are simulated; it is
/// made again when either body re-enters the world. Fields: "connectedBody" (a RigidBody
/// reference), "anchor" (local to this object, default origin), "connectedAnchor" (local to the
/// connected body's object), "autoConfigureConnectedAnchor" (default true: the connected anchor is
/// computed when the joint is made, from where the anchor is then, so the bodies keep their spacing).
class CharacterJoint final : public Component {
    QV_COMPONENT(CharacterJoint)
  public:
    CharacterJoint();
    ~CharacterJoint() override;
    static void DescribeFields(FieldTableBuilder<CharacterJoint>& b);

    /// The connected body, or null (anchored to the world).
    RigidBody* ConnectedBody() const { return connectedBody.Get(); }
    /// Connects to `body` (null: the world). The joint is made again at once when possible. A body
    /// connected to itself is refused with a warning.
    void SetConnectedBody(RigidBody* body);
    /// The anchor in this object's local space.
    glm::vec3 Anchor() const { return anchor; }
    /// Sets the anchor (non-finite refused with a warning); the joint is made again.
    void SetAnchor(const glm::vec3& value);
    /// The anchor in the connected object's local space (or world space without a connected body),
    /// as last set or computed.
    glm::vec3 ConnectedAnchor() const { return connectedAnchor; }
    /// Sets the connected anchor and turns off the automatic configuration; the joint is made again.
    void SetConnectedAnchor(const glm::vec3& value);
    /// Whether the connected anchor is computed when the joint is made.
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    /// True while the joint acts in a physics world.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    void Changed();

    Ref<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    std::unique_ptr<JointLink> link;
    std::uint64_t serial;
};

}  // namespace qv

/*
 * Builds a hanging chain of rigid bodies once, on Start, and sets it swinging. Build measures the
 * rope, turns its length into a segment count, then creates, places and joins the segments while
 * their activation is deferred. Only afterwards are the bodies below the anchor released, the last
 * one pushed, the shared parent set and the drag lowered toward the bottom. `rigids` keeps the
 * chain in order from the top, and Rope::GetClosestRope searches it.
 */
#include "game/racer/RopeSpawn.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/racer/Rope.h"

namespace quorvex {

namespace {

constexpr float kSegmentDrag = 0.2f;
constexpr float kDragStepPerIndex = 0.1f;
// The push that sets a fresh rope swinging, per unit of rope length (newtons, one step).
constexpr float kStartPushPerLength = 12.0f;

void ShowMesh(qv::GameObject& object, bool show) {
    if (qv::Transform* mesh = object.GetTransform().Find("Mesh"))
        mesh->GetGameObject().SetActive(show);
}

}  // namespace

void RopeSpawn::DescribeFields(qv::FieldTableBuilder<RopeSpawn>& b) {
    b.Name("RopeSpawn")
        .Field("ropeFinishPosition", &RopeSpawn::ropeFinishPosition)
        .Field("ropePrefab", &RopeSpawn::ropePrefab);
}

int RopeSpawn::SegmentCount(float distance) {
    // Written as a negation so that NaN, too, gives the lone anchor.
    if (!(distance > 0.0f))
        return 1;
    // A length of 10 gives 6 whole spacings and so 7 segments. The limit is compared as a float,
    // before the cast, so a huge length cannot overflow the int.
    const float n = std::floor(distance / SegmentLength);
    return n >= float(MaxSegments - 1) ? MaxSegments : int(n) + 1;
}

int RopeSpawn::DragFalloffStart(int count) {
    // With 7 segments the result is 4 (4.9 rounded down); with 30 it is 23, so at most the last
    // seven are lowered.
    if (float(count) * 0.3f > 7.0f)
        return count - 7;
    return int(std::floor(float(count) * 0.7f));
}

void RopeSpawn::Start() {
    if (built)
        return;
    built = true;
    Build();
}

void RopeSpawn::Build() {
    qv::GameObject& self = GetGameObject();
    const std::string where = "Rope '" + self.Path() + "'";

    // Into the racers' plane first: jointed segments built elsewhere and moved there afterwards
    // would be teleported across their frozen z one by one, and the joints would fold the rope up.
    glm::vec3 p = GetTransform().Position();
    p.z = 0.0f;
    GetTransform().SetPosition(p);

    // Must come before the segments are created: they are children with a Rope of their own and
    // could be taken for the placeholder.
    rope = self.GetComponentInChildren<Rope>(true);
    if (Rope* placeholder = rope.Get())
        ShowMesh(placeholder->GetGameObject(), false);

    if (qv::Transform* platform = GetTransform().Find("rope_platform"))
        startPosition = platform->LocalPosition();
    else
        qv::Log::Warning(where + ": no child \"rope_platform\"; the rope hangs from the spawner's origin");
    // Only the distance to the end object counts, not its direction, as the segments are laid out
    // straight down. Both positions are local, so they compare directly only as children of the
    // same parent.
    if (qv::GameObject* finish = ropeFinishPosition.Get())
        ropeDistance = glm::length(finish->GetTransform().LocalPosition() - startPosition);
    else
        qv::Log::Warning(where + ": no ropeFinishPosition; only the anchor segment is built");
    if (!std::isfinite(ropeDistance))
        ropeDistance = 0.0f;

    const int count = SegmentCount(ropeDistance);
    // The same sum as in SegmentCount but without the limit, so it exceeds `count` only when the
    // rope was cut.
    if (std::floor(ropeDistance / SegmentLength) + 1.0f > float(count))
        qv::Log::Warning(where + ": " + std::to_string(ropeDistance) + " long needs more than " +
                         std::to_string(MaxSegments) + " segments; built " + std::to_string(MaxSegments));

    rigids.clear();
    {
        // Every segment is placed, configured and joined before any of them enters the physics
        // world, so that each joint is made at the spacing the segments are built with.
        qv::World::DeferActivation defer(self.GetWorld());
        qv::RigidBody* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            qv::GameObject* segment = qv::TemplateLoader::Instantiate(self.GetWorld(), ropePrefab, &self);
            // Segments already built stay in use; if the first one fails, `rigids` is empty, which
            // the steps below allow for.
            if (!segment)
                break;  // the loader logged why
            qv::RigidBody* body = segment->GetComponent<qv::RigidBody>();
            if (!body || !segment->GetComponent<Rope>()) {
                qv::Log::Error(where + ": segment template \"" + qv::Log::Printable(ropePrefab) +
                               "\" needs a RigidBody and a Rope on its root; rope not built");
                qv::GameObject::Destroy(segment);
                break;
            }
            qv::Transform& t = segment->GetTransform();
            // At a y scale of 1, segment 2 sits 3 units below the start.
            t.SetLocalPosition(startPosition -
                               glm::vec3(0.0f, 1.0f, 0.0f) * (t.LocalScale().y * SegmentLength * float(i)));
            rigids.emplace_back(body);
            body->SetDrag(kSegmentDrag);
            // Kinematic until the whole chain is joined, so no segment falls away while others are
            // still being set up.
            body->SetKinematic(true);
            const glm::bvec3 frozen = body->FreezePosition();
            // Keeps the template's x and y settings and locks z, which holds the rope in the
            // racers' plane.
            body->SetFreezePosition(frozen.x, frozen.y, true);
            ShowMesh(*segment, true);
            if (qv::CharacterJoint* joint = segment->GetComponent<qv::CharacterJoint>()) {
                if (previous)
                    joint->SetConnectedBody(previous);
                else
                    joint->SetEnabled(false);  // the anchor hangs from nothing
            } else if (previous) {
                qv::Log::Warning(where + ": segment " + std::to_string(i) +
                                 " has no CharacterJoint; it is not joined to the one above");
            }
            previous = body;
        }
    }

    // The first segment stays kinematic: the fixed anchor.
    for (std::size_t i = 1; i < rigids.size(); ++i)
        if (qv::RigidBody* body = rigids[i].Get())
            body->SetKinematic(false);
    // The push grows with the length: a rope 10 long gets 120 newtons along +x.
    if (!rigids.empty())
        if (qv::RigidBody* last = rigids.back().Get())
            last->AddForce(glm::vec3(1.0f, 0.0f, 0.0f) * ropeDistance * kStartPushPerLength,
                           qv::ForceMode::Force);

    Rope* identity = rope.Get();
    if (!identity && !rigids.empty() && rigids.front()) {
        qv::Log::Warning(where +
                         ": no placeholder Rope below the spawner; the anchor segment stands for "
                         "the rope");
        // The anchor then becomes its own parent as well, so every segment still shares one
        // identity.
        identity = rigids.front()->GetComponent<Rope>();
    }
    for (const qv::Ref<qv::RigidBody>& body : rigids)
        if (body)
            if (Rope* segment = body->GetComponent<Rope>())
                segment->parentRope = identity;

    const int c = int(rigids.size());
    const int k = DragFalloffStart(c);
    // The cut grows with the index counted from the top, not from `k`, and stops at 0. With two
    // segments, segment 1 goes from 0.2 to 0.1; with seven, segments 4 to 6 all reach 0.
    for (int i = std::max(k, 0); i < c; ++i)
        if (qv::RigidBody* body = rigids[std::size_t(i)].Get())
            body->SetDrag(std::max(0.0f, body->Drag() - kDragStepPerIndex * float(i)));
}

}  // namespace quorvex

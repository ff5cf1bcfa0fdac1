/*
 * Collects the collider pairs touching in one step, compares them with the previous step's and
 * calls the enter, stay and exit handlers. A step runs Begin, then Touch for each contact, then
 * EndAndDispatch; Forget can come at any point, including from inside a handler. Handlers may
 * therefore remove colliders or pairs during dispatch, so the loops work on copied keys and pairs
 * and test the Refs again before each call.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace qv {

void ContactTracker::Begin() {
    collecting.clear();
    isCollecting = true;
}

// The lower serial always becomes `a`, so a pair has one key whichever way round it is reported.
// If x has serial 9 and y has 4, the key is {4, 9} and `a` is y.
void ContactTracker::Touch(Collider& x, Collider& y, bool trigger, const Sample* sample) {
    std::uint64_t sx = PhysicsScene::SerialOf(x), sy = PhysicsScene::SerialOf(y);
    // Equal serials mean the same collider, which cannot touch itself.
    if (sx == sy)
        return;
    bool swap = sy < sx;
    Key key = swap ? Key{sy, sx} : Key{sx, sy};
    auto [it, added] = collecting.try_emplace(key);
    Pair& p = it->second;
    // The first report fixes the pair's colliders and its trigger flag; later ones only add
    // samples.
    if (added) {
        p.a = Ref<Collider>(swap ? &y : &x);
        p.b = Ref<Collider>(swap ? &x : &y);
        p.trigger = trigger;
    }
    if (sample && !trigger) {
        Sample s = *sample;
        // The sample must follow the swap: the points trade places and the normal flips so that it
        // still points toward `a`.
        if (swap) {
            std::swap(s.pointOnX, s.pointOnY);
            s.normalTowardX = -s.normalTowardX;
        }
        p.samples.push_back(s);
    }
}

void ContactTracker::EndAndDispatch() {
    isCollecting = false;
    // The new state is installed before any handler runs, so a Forget made by a handler acts on
    // the current pairs.
    std::map<Key, Pair> previous = std::move(pairs);
    pairs = std::move(collecting);
    collecting.clear();

    std::vector<Key> enters, stays;
    std::vector<std::pair<Key, Pair>> exits;
    for (auto& [key, p] : pairs) {
        auto old = previous.find(key);
        // A pair that changed between solid and trigger counts as new, and its old kind gets an
        // exit below.
        if (old == previous.end() || old->second.trigger != p.trigger) {
            enters.push_back(key);
        } else {
            // Carrying the flag over keeps enter from being sent twice. Solid pairs have no stay
            // callback, so they are not listed.
            p.entered = old->second.entered;
            if (p.trigger)
                stays.push_back(key);
        }
    }
    for (auto& [key, p] : previous) {
        auto now = pairs.find(key);
        // Handlers that never received an enter get no exit.
        if ((now == pairs.end() || now->second.trigger != p.trigger) && p.entered)
            exits.emplace_back(key, p);
    }

    for (const Key& key : enters) {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.a || !it->second.b)
            continue;  // a handler earlier in this dispatch took a collider out
        // Set before delivery, so that if a handler removes a collider midway, Forget sees the
        // pair as entered and sends its exit.
        it->second.entered = true;
        // Forget may move the map's entry away during delivery, so the handlers work from a copy.
        Pair copy = it->second;
        Deliver(copy.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, key, copy, true);
    }
    for (const Key& key : stays) {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.a || !it->second.b || !it->second.entered)
            continue;
        Pair copy = it->second;
        Deliver(Kind::TriggerStay, key, copy, true);
    }
    for (auto& [key, p] : exits) {
        if (!p.a || !p.b)
            continue;
        // Exits report no contact points, so the last step's samples are dropped.
        p.samples.clear();
        // Ended pairs are normally gone from the map, so a presence check would suppress their
        // exits.
        Deliver(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, key, p, false);
    }
}

void ContactTracker::Forget(Collider& c, bool notify) {
    std::uint64_t s = PhysicsScene::SerialOf(c);
    std::vector<std::pair<Key, Pair>> gone;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first == s || it->first.second == s) {
            // Pairs leave the map before any callback runs, since a handler may call Forget again
            // and would upset this iteration.
            gone.emplace_back(it->first, std::move(it->second));
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // During a step the half-built set is purged too, or the removed collider would come back as a
    // new pair at dispatch.
    if (isCollecting) {
        for (auto it = collecting.begin(); it != collecting.end();)
            it = (it->first.first == s || it->first.second == s) ? collecting.erase(it) : std::next(it);
    }
    if (!notify)
        return;
    for (auto& [key, p] : gone) {
        if (!p.entered || !p.a || !p.b)
            continue;
        p.samples.clear();
        Deliver(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, key, p, false);
    }
}

void ContactTracker::Clear() {
    pairs.clear();
    collecting.clear();
}

// Returns Refs taken up front, because handlers may add or destroy components while the list is
// walked.
std::vector<Ref<Component>> ContactTracker::Receivers(Collider& c) {
    std::vector<Ref<Component>> out;
    GameObject& o = c.GetGameObject();
    for (const auto& comp : o.Components())
        out.emplace_back(comp.get());
    // Like the usual engines, the body's object hears about the colliders of its children too.
    if (RigidBody* body = PhysicsScene::AttachedBody(c); body && &body->GetGameObject() != &o)
        for (const auto& comp : body->GetGameObject().Components())
            out.emplace_back(comp.get());
    return out;
}

void ContactTracker::Deliver(Kind kind, const Key& key, const Pair& pair, bool checkPresent) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b)
        return;
    DeliverSide(kind, key, *a, *b, pair, true, checkPresent);
    // The first side's handlers may have destroyed either collider, so both are tested again.
    if (pair.a && pair.b)
        DeliverSide(kind, key, *b, *a, pair, false, checkPresent);
}

void ContactTracker::DeliverSide(Kind kind, const Key& key, Collider& self, Collider& other, const Pair& pair,
                                 bool selfIsA, bool checkPresent) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    Collision collision;
    bool isCollision = kind == Kind::CollisionEnter || kind == Kind::CollisionExit;
    if (isCollision) {
        collision.collider = &other;
        collision.thisCollider = &self;
        collision.gameObject = &other.GetGameObject();
        collision.rigidbody = PhysicsScene::AttachedBody(other);
        // With self moving at (1, 0, 0) and other at (-2, 0, 0), this gives (-3, 0, 0).
        collision.relativeVelocity = PhysicsScene::VelocityOf(collision.rigidbody) -
                                     PhysicsScene::VelocityOf(PhysicsScene::AttachedBody(self));
        for (const Sample& s : pair.samples) {
            ContactPoint cp;
            cp.point = selfIsA ? s.pointOnX : s.pointOnY;
            // The stored normal points toward `a`, so it is negated when `b` is the receiver.
            cp.normal = selfIsA ? s.normalTowardX : -s.normalTowardX;
            cp.separation = s.distance;
            collision.contacts.push_back(cp);
        }
    }
    for (const Ref<Component>& ref : Receivers(self)) {
        Component* comp = ref.Get();
        if (!comp || !selfRef || !otherRef)
            return;
        if (checkPresent && !pairs.count(key))
            return;  // a handler took the pair away (its exit has been delivered)
        // Tested just before each call because an earlier handler may have switched this component
        // off.
        if (!comp->IsActiveAndEnabled() || comp->IsDestroying())
            continue;
        switch (kind) {
            case Kind::TriggerEnter:
                comp->OnTriggerEnter(other);
                break;
            case Kind::TriggerStay:
                comp->OnTriggerStay(other);
                break;
            case Kind::TriggerExit:
                comp->OnTriggerExit(other);
                break;
            case Kind::CollisionEnter:
                comp->OnCollisionEnter(collision);
                break;
            case Kind::CollisionExit:
                comp->OnCollisionExit(collision);
                break;
        }
    }
}

}  // namespace qv

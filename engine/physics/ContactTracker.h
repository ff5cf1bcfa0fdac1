#pragma once
// Which collider pairs touch, step by step, and the enter/stay/exit callbacks that follow from it.
// Internal to the physics layer.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace qv {

class Collider;
class Component;

class ContactTracker {
  public:
    /// One contact point as Bullet reports it for the pair (x, y).
    struct Sample {
        glm::vec3 pointOnX{0.0f};
        glm::vec3 pointOnY{0.0f};
        glm::vec3 normalTowardX{0.0f};  ///< unit, from y toward x
        float distance = 0;
    };
    /// A touching pair, `a` created before `b`.
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        bool entered = false;         ///< the enter callbacks were delivered
        std::vector<Sample> samples;  ///< x = a, y = b
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    /// Starts collecting the pairs of one step.
    void Begin();
    /// Records that `x` and `y` touch. Several calls for one pair merge; `sample` may be null.
    void Touch(Collider& x, Collider& y, bool trigger, const Sample* sample);
    /// Diffs the collected pairs with the previous step's and delivers every enter, then every stay,
    /// then every exit, each group in key order.
    void EndAndDispatch();
    /// Drops every pair `c` is in; with `notify`, the pairs whose enter was delivered get their exit
    /// callbacks now.
    void Forget(Collider& c, bool notify);
    /// Drops every pair without callbacks.
    void Clear();
    /// The pairs after the last step, in key order.
    const std::map<Key, Pair>& Pairs() const { return pairs; }

  private:
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    void Deliver(Kind kind, const Key& key, const Pair& pair, bool checkPresent);
    void DeliverSide(Kind kind, const Key& key, Collider& self, Collider& other, const Pair& pair,
                     bool selfIsA, bool checkPresent);
    static std::vector<Ref<Component>> Receivers(Collider& c);

    std::map<Key, Pair> pairs;  // the state after the last step
    std::map<Key, Pair> collecting;
    bool isCollecting = false;
};

}  // namespace qv

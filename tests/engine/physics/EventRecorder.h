#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Writes every physics callback it receives as "<who> <event> <other object>" into a shared list, so
// a test can compare the exact order of callbacks across several objects.
class EventRecorder : public qv::Component {
    QV_COMPONENT(EventRecorder)
  public:
    EventRecorder() = default;
    EventRecorder(std::vector<std::string>* log, std::string who) : log(log), who(std::move(who)) {}

    void OnTriggerEnter(qv::Collider& c) override {
        Add("enter", c);
        if (onEnter)
            onEnter(c);
    }
    void OnTriggerStay(qv::Collider& c) override {
        if (recordStay)
            Add("stay", c);
    }
    void OnTriggerExit(qv::Collider& c) override { Add("exit", c); }
    void OnCollisionEnter(const qv::Collision& c) override {
        Add("hit", *c.collider);
        lastCollision = c;
    }
    void OnCollisionExit(const qv::Collision& c) override { Add("unhit", *c.collider); }

    std::vector<std::string>* log = nullptr;
    std::string who;
    bool recordStay = true;
    std::function<void(qv::Collider&)> onEnter;  // runs after recording an enter
    qv::Collision lastCollision;

  private:
    void Add(const char* what, qv::Collider& c) {
        if (log)
            log->push_back(who + " " + what + " " + c.GetGameObject().Name());
    }
};

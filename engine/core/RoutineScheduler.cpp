/*
 * Runs coroutines in step with the frame loop. Start runs a routine at once up to its first wait;
 * the awaitable then records through SetWait, on the current entry, what it waits for, and a later
 * phase resumes the entry when that condition holds. Stopping only marks an entry. Sweep frees
 * marked and finished entries once depth is back to 0, because callers further up the stack may
 * still be using them.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
bool g_inEndOfFrame = false;
}

// Set only while Resume runs a routine, and null otherwise; this is how an awaitable finds the
// entry it belongs to.
RoutineScheduler::Entry*& RoutineScheduler::Current() {
    static Entry* current = nullptr;
    return current;
}
RoutineScheduler*& RoutineScheduler::CurrentScheduler() {
    static RoutineScheduler* current = nullptr;
    return current;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry* e : entries) {
        if (e->running) {
            e->stopped = true;  // freed by the Resume that is still on the stack
            continue;
        }
        if (e->root)
            e->root.destroy();
        delete e;
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](Entry* e) { return !e->running; }),
                  entries.end());
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return 0;
    auto* e = new Entry;
    e->id = nextId++;
    e->owner = Ref<Component>(owner);
    // The raw address is kept for comparison, so StopAll still matches after the Ref has begun to
    // read null.
    e->ownerKey = owner;
    e->root = routine.Release();
    e->leaf = e->root;
    entries.push_back(e);
    // While depth is above 0, a Stop called from inside the routine cannot sweep, so e stays valid
    // after Resume.
    ++depth;
    Resume(*e);
    --depth;
    // Read before Sweep, which deletes e if the routine finished or was stopped during its first
    // run.
    RoutineId id = e->id;
    bool alive = !e->stopped && e->root && !e->root.done();
    if (depth == 0)
        Sweep();
    return alive ? id : 0;
}

void RoutineScheduler::Resume(Entry& e) {
    if (e.stopped || !e.root || e.root.done())
        return;
    // A routine may start another one, which nests Resume; the outer entry must be current again
    // afterwards for its own next wait.
    Entry* prevEntry = Current();
    RoutineScheduler* prevSched = CurrentScheduler();
    Current() = &e;
    CurrentScheduler() = this;
    e.running = true;
    // Cleared so that None after the resume means no awaitable called SetWait.
    e.wait = Wait::None;
    e.predicate = nullptr;
    // Resumes the innermost coroutine, not the root, which may be waiting for a child.
    e.leaf.resume();
    e.running = false;
    Current() = prevEntry;
    CurrentScheduler() = prevSched;
    if (e.wait == Wait::None && !e.root.done() && !e.stopped) {
        // Suspended on something that is not one of our awaitables: it can never be resumed.
        Log::Error("routine suspended on an unknown awaitable; it is stopped");
        e.stopped = true;
    }
}

void RoutineScheduler::SetWait(std::coroutine_handle<> leaf, Wait wait, double param,
                               std::function<bool()> predicate) {
    Entry* e = Current();
    if (!e) {
        Log::Error("a routine wait was awaited outside a running routine (start it with StartRoutine)");
        return;
    }
    e->leaf = leaf;
    e->wait = wait;
    e->predicate = std::move(predicate);
    std::int64_t frame = Time::FrameCount();
    switch (wait) {
        case Wait::Seconds:
            // With game time 5.0 in frame 10, a wait of 1.5 sets until to 6.5 and is first checked
            // in frame 11.
            e->until = Time::GameTime() + param;
            e->eligibleFrame = frame + 1;
            break;
        case Wait::RealSeconds:
            e->until = Time::RealtimeSinceStartup() + param;
            e->eligibleFrame = frame + 1;
            break;
        case Wait::EndOfFrame:
            // A wait made during frame 10 ends with frame 10, but one made inside its end-of-frame
            // phase gets 11.
            e->eligibleFrame = g_inEndOfFrame ? frame + 1 : frame;
            break;
        case Wait::FixedStep:
            // Here eligibleFrame holds a physics step number, not a frame number; RunFixedStep
            // compares it with its step.
            e->eligibleFrame = Time::FixedStepCount() + 1;
            break;
        default:
            e->eligibleFrame = frame + 1;
            break;
    }
}

void RoutineScheduler::SetLeaf(std::coroutine_handle<> leaf) {
    if (Entry* e = Current())
        e->leaf = leaf;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry* e : entries)
        if (e->id == id)
            e->stopped = true;
    if (depth == 0)
        Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    // A routine that stops its own owner's routines still runs on to its next suspension; the mark
    // only prevents later resumes.
    for (Entry* e : entries)
        if (e->ownerKey == owner)
            e->stopped = true;
    if (depth == 0)
        Sweep();
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    // Stopped or finished entries can remain in the list until the next Sweep, so they are
    // filtered out here.
    for (const Entry* e : entries)
        if (!e->stopped && e->root && !e->root.done())
            ++n;
    return n;
}

int RoutineScheduler::RunningCount(const Component* owner) const {
    int n = 0;
    for (const Entry* e : entries)
        if (e->ownerKey == owner && !e->stopped && e->root && !e->root.done())
            ++n;
    return n;
}

void RoutineScheduler::Sweep() {
    auto it = std::remove_if(entries.begin(), entries.end(), [](Entry* e) {
        if (e->running)
            return false;
        bool finished = e->stopped || !e->root || e->root.done();
        if (!finished)
            return false;
        // Destroying the root is enough: a child created in its co_await expression lives in the
        // parent's frame and is destroyed with it.
        if (e->root)
            e->root.destroy();
        delete e;
        return true;
    });
    entries.erase(it, entries.end());
}

template <class Ready>
void RoutineScheduler::RunPhase(Ready ready) {
    ++depth;
    // Index loop: routines started while this phase runs are appended and wait at least a frame.
    std::size_t count = entries.size();
    // The second bound covers a Clear called from a routine, which shrinks the list during the
    // loop.
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry* e = entries[i];
        if (e->stopped || e->running || !e->root || e->root.done())
            continue;
        if (!e->owner) {  // owner destroyed without stopping its routines: never resume into it
            e->stopped = true;
            continue;
        }
        if (ready(*e))
            Resume(*e);
    }
    --depth;
    if (depth == 0)
        Sweep();
}

void RoutineScheduler::RunFixedStep(std::int64_t step) {
    RunPhase([step](Entry& e) { return e.wait == Wait::FixedStep && e.eligibleFrame <= step; });
}

void RoutineScheduler::RunFrame(std::int64_t frame, double gameTime, double realTime) {
    RunPhase([=](Entry& e) {
        if (e.eligibleFrame > frame)
            return false;
        switch (e.wait) {
            case Wait::NextFrame:
                return true;
            case Wait::Seconds:
                return gameTime >= e.until;
            case Wait::RealSeconds:
                return realTime >= e.until;
            case Wait::Until:
                // An empty predicate counts as true, so the wait ends at the first check.
                return !e.predicate || e.predicate();
            // EndOfFrame and FixedStep waits are left to their own phases.
            default:
                return false;
        }
    });
}

void RoutineScheduler::RunEndOfFrame(std::int64_t frame) {
    // Must be set before the phase runs, since SetWait reads it when a resumed routine waits for
    // EndOfFrame again.
    g_inEndOfFrame = true;
    RunPhase([frame](Entry& e) { return e.wait == Wait::EndOfFrame && e.eligibleFrame <= frame; });
    g_inEndOfFrame = false;
}

}  // namespace qv

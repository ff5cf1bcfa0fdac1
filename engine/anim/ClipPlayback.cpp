#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

struct Hit {
    double at;  // normalized position where playback reached the event
    int index;
};

// First point k*period + phase reached moving forward from `from` (exclusive) up to `to`
// (inclusive); false when none lies in that range.
bool FirstForward(double from, double to, double phase, double period, double& at) {
    double k = std::ceil((from - phase) / period);
    double x = k * period + phase;
    if (x <= from)
        x += period;
    if (x > to)
        return false;
    at = x;
    return true;
}

// First point reached moving backward from `from` (exclusive) down to `to` (inclusive).
bool FirstBackward(double from, double to, double phase, double period, double& at) {
    double k = std::floor((from - phase) / period);
    double x = k * period + phase;
    if (x >= from)
        x -= period;
    if (x < to)
        return false;
    at = x;
    return true;
}

}  // namespace

void ClipPlayback::Start(float clipLength, WrapMode wrap, float normalizedTime) {
    length = (std::isfinite(clipLength) && clipLength > 0.0f) ? double(clipLength) : 1.0;
    wrapMode = wrap;
    double t = std::isfinite(normalizedTime) ? double(normalizedTime) : 0.0;
    if (wrap == WrapMode::Once)
        t = std::clamp(t, 0.0, 1.0);
    rawTime = t * length;
    finished = false;
    startInclusive = (t == 0.0);
}

void ClipPlayback::SetNormalizedTime(float normalizedTime) {
    if (!std::isfinite(normalizedTime))
        return;
    double t = normalizedTime;
    if (wrapMode == WrapMode::Once)
        t = std::clamp(t, 0.0, 1.0);
    rawTime = t * length;
    finished = false;
    startInclusive = false;
}

void ClipPlayback::Advance(double seconds, std::span<const AnimationEvent> events,
                           std::vector<int>& crossed) {
    if (!std::isfinite(seconds) || seconds == 0.0 || finished)
        return;
    const bool forward = seconds > 0.0;
    const double a = rawTime / length;
    double b = (rawTime + seconds) / length;
    bool reachedEnd = false;
    if (wrapMode == WrapMode::Once) {
        if (forward && b >= 1.0) {
            b = 1.0;
            reachedEnd = true;
        } else if (!forward && b <= 0.0) {
            b = 0.0;
            reachedEnd = true;
        }
    }

    // Each event's first crossing in this advance, then in the order playback reached them.
    static thread_local std::vector<Hit> hits;  // main thread in practice; reused to spare allocations
    hits.clear();
    const bool periodic = wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong;
    for (int i = 0; i < int(events.size()); ++i) {
        const double t = events[i].time;
        double at = 0;
        bool hit = false;
        if (!periodic) {
            hit = forward ? (a < t && t <= b) : (b <= t && t < a);
            at = t;
        } else {
            const double period = wrapMode == WrapMode::Loop ? 1.0 : 2.0;
            double at1 = 0, at2 = 0;
            bool h1 = forward ? FirstForward(a, b, t, period, at1) : FirstBackward(a, b, t, period, at1);
            bool h2 = false;
            // Ping-pong passes every inner point twice per period: going out and coming back.
            if (wrapMode == WrapMode::PingPong && t > 0.0 && t < 1.0)
                h2 = forward ? FirstForward(a, b, 2.0 - t, period, at2)
                             : FirstBackward(a, b, 2.0 - t, period, at2);
            if (h1 && h2)
                at = forward ? std::min(at1, at2) : std::max(at1, at2);
            else
                at = h1 ? at1 : at2;
            hit = h1 || h2;
        }
        // An "on start" event: time 0 when playing forward from exactly 0.
        if (!hit && startInclusive && forward && t == 0.0 && a == 0.0) {
            hit = true;
            at = 0.0;
        }
        if (hit)
            hits.push_back({at, i});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [forward](const Hit& x, const Hit& y) { return forward ? x.at < y.at : x.at > y.at; });
    for (const Hit& h : hits)
        crossed.push_back(h.index);

    startInclusive = false;
    if (reachedEnd) {
        rawTime = 0.0;
        finished = true;
    } else {
        rawTime += seconds;
    }
}

float ClipPlayback::SampleTime() const {
    switch (wrapMode) {
        case WrapMode::Loop: {
            double t = std::fmod(rawTime, length);
            if (t < 0)
                t += length;
            return float(t);
        }
        case WrapMode::PingPong: {
            double t = std::fmod(rawTime, 2.0 * length);
            if (t < 0)
                t += 2.0 * length;
            return float(t <= length ? t : 2.0 * length - t);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return float(std::clamp(rawTime, 0.0, length));
}

}  // namespace qv

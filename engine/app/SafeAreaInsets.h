#pragma once

namespace qv {

/// The parts of the screen that UI should keep clear of (notches, rounded corners, gesture bars),
/// as pixel distances from each edge. The safe rectangle is the screen minus these. Insets avoid
/// any question of which corner a rectangle's origin sits in.
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SafeAreaInsets&) const = default;
};

}  // namespace qv

#pragma once
#include <optional>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/ui/UIBounds.h"

namespace qv {

class UIDrawList;
class UIRoot;

/// The rectangle of a UI object, placed against its parent's rectangle; the base of every widget.
///
/// Units and axes: reference units of the 720 × 1280 screen (the screen is always 1280 units
/// high, W / H × 1280 wide), origin at the parent rectangle's top-left corner, x right, **y down**.
/// Trap for formulas written for a y-up UI: negate y.
///
/// Placement: `anchors` (xMin, yMin, xMax, yMax) are fractions of the parent rectangle; `offsets`
/// (left, top, right, bottom) are reference units added to those anchor lines. Equal anchors
/// (the default, the parent's centre) make a fixed-size box around a point; anchors 0,0,1,1 with
/// zero offsets fill the parent. The object's Transform then moves (local position, reference
/// units, y down), scales and turns (z angle, degrees, clockwise on screen) the rectangle about
/// its `pivot` (fractions of its own size), and its children with it: tweens work on the
/// Transform, layout on the anchors, and neither fights the other.
///
/// Depth: later siblings draw over earlier ones, children over their parent (hierarchy order).
/// `alpha` multiplies down the tree. Objects below a UIRoot without a UIRect of their own are
/// transparent to layout: their children use the nearest rectangle above.
///
/// The computed values (Bounds, ToRoot, WorldAlpha) are refreshed by the root's layout pass each
/// frame (UIRoot::Layout), before pointer routing and before drawing.
class UIRect : public Component {
    QV_COMPONENT(UIRect)
  public:
    /// xMin, yMin, xMax, yMax as fractions of the parent rectangle (0 = left/top, 1 = right/bottom).
    glm::vec4 anchors{0.5f, 0.5f, 0.5f, 0.5f};
    /// Left, top, right, bottom edges in reference units from the anchor lines.
    glm::vec4 offsets{-50.0f, -50.0f, 50.0f, 50.0f};
    /// Point (fractions of the rectangle) that scaling and turning keep in place.
    glm::vec3 pivot{0.5f, 0.5f, 0.0f};
    /// Opacity 0..1, multiplied by every ancestor's.
    float alpha = 1.0f;
    /// Takes presses that reach it without doing anything (the dimmed backdrop of a pop-up):
    /// nothing below it gets them, and they are no race tap.
    bool blocksPointer = false;

    /// Looks that buttons put on their whole subtree (not designer fields): a colour multiplier,
    /// drawing in grey, and a scale about the pivot on top of the Transform's (so that a press
    /// never fights a scale tween).
    glm::vec3 lookTint{1.0f};
    bool lookGrey = false;
    float lookScale = 1.0f;

    /// Designer fields: anchors, offsets, pivot, alpha, blocksPointer.
    static void DescribeFields(FieldTableBuilder<UIRect>& b);

    /// Places a fixed-size box: anchors at `anchor` (fractions of the parent), its pivot point
    /// `position` reference units away from that anchor point, `size` in reference units.
    void SetPlacement(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Stretches the rectangle over the parent, inset by `left`, `top`, `right`, `bottom` units.
    void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    /// Changes the size (reference units), keeping the pivot point where it is.
    void SetSize(glm::vec2 size);
    /// The size of the rectangle in reference units, before the Transform's scale.
    glm::vec2 Size() const;
    /// The rectangle in its parent's frame (before this object's Transform), from the last layout.
    const UIBounds& LocalBounds() const { return rect; }
    /// The rectangle on the screen (axis-aligned box around it when turned), in reference units
    /// of the root, from the last layout.
    UIBounds Bounds() const;
    /// From this rectangle's frame (the frame LocalBounds is in) to root reference units.
    const glm::mat3& ToRoot() const { return toRoot; }
    /// A root point in this rectangle's frame (the frame of LocalBounds).
    glm::vec2 RootToLocal(glm::vec2 p) const;
    /// The rectangle above this one (the frame it is placed in), or null at the top.
    const UIRect* RectAbove() const;
    /// The Transform local position that puts this rectangle's pivot on the root point `p`
    /// (ignoring its own scale and turn), worked out from the last layout of the rectangle above
    /// — this one need not be shown or laid out yet. Nothing until the rectangle above has been
    /// laid out. For effects that start where something is on the screen.
    std::optional<glm::vec3> LocalPositionFor(glm::vec2 p) const;
    /// This rectangle's centre in root units: from its last layout while it is shown, else where
    /// the layout would put it (ignoring its own scale and turn) from the last layout of the
    /// rectangle above. Nothing when neither was laid out, or the one above is not shown.
    std::optional<glm::vec2> RootCentre() const;
    /// True when the root point `p` lies inside the (possibly turned) rectangle.
    bool ContainsRootPoint(glm::vec2 p) const;
    /// Opacity after every ancestor's alpha, from the last layout.
    float WorldAlpha() const { return worldAlpha; }
    /// Colour multiplier and greyness after every ancestor's looks, from the last layout.
    glm::vec3 WorldTint() const { return worldTint; }
    bool WorldGrey() const { return worldGrey; }
    /// The clip rectangle in root units that applies to this object (from panels above it), and
    /// whether there is one.
    const UIBounds& ClipBounds() const { return clip; }
    bool IsClipped() const { return clipped; }
    /// The root this rectangle was last laid out under (null before the first layout).
    UIRoot* Root() const { return root; }
    /// Whether the last layout placed and drew it (active under an active root).
    bool IsLaidOut() const { return laidOutFrame >= 0; }

    /// Widgets put their quads here, in their own frame (LocalBounds' frame); the draw list maps
    /// them to the screen. The plain rectangle draws nothing.
    virtual void Fill(UIDrawList& list);
    /// The text the widget shows (labels, input fields), for listings; empty for the rest.
    virtual std::string ShownText() const { return {}; }
    /// A widget drawn greyed (a disabled button), for listings.
    virtual bool IsGreyed() const;

    /// The pivot point of LocalBounds, in its frame.
    glm::vec2 PivotPoint() const { return {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y}; }

  private:
    friend class UIRoot;
    UIBounds rect;
    UIBounds parentRect;
    glm::mat3 toRoot{1.0f};
    glm::mat3 fromRoot{1.0f};
    UIBounds clip;
    UIRoot* root = nullptr;
    float worldAlpha = 1.0f;
    glm::vec3 worldTint{1.0f};
    bool worldGrey = false;
    long long laidOutFrame = -1;
    bool clipped = false;
};

}  // namespace qv

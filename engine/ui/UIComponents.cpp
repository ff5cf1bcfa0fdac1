/*
 * Passes the toolkit's component classes to ComponentRegistry as one type list and hands its
 * result straight back.
 */
#include "engine/ui/UIComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

namespace qv {

bool UIComponents::Register() {
    // A new component type needs its include above and a place in this list to be registered here.
    return ComponentRegistry::RegisterAll<UIRoot, UIRect, UIPanel, UISprite, UILabel, UITexture, UIButton,
                                          UISlider, UIInputField, UIGrid, UIScrollView>();
}

}  // namespace qv

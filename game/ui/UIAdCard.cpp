/*
 * Mirrors the desktop bridge's advert on a card. LateUpdate asks the bridge each time what is
 * showing and sets the card's visibility and texts from the answer, so the card keeps no advert
 * state of its own.
 */
#include "game/ui/UIAdCard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/platform/DesktopBridge.h"
#include "game/platform/Platform.h"
#include "game/ui/Tools.h"

namespace quorvex {

namespace {
DesktopBridge* Desktop() {
    Platform* platform = Platform::Instance();
    // The cast gives null for any other kind of bridge, and the card then stays hidden.
    return platform ? dynamic_cast<DesktopBridge*>(platform->GetBridge()) : nullptr;
}
}  // namespace

void UIAdCard::DescribeFields(qv::FieldTableBuilder<UIAdCard>& b) {
    b.Name("UIAdCard")
        .Field("card", &UIAdCard::card)
        .Field("closeButton", &UIAdCard::closeButton)
        .Field("countdown", &UIAdCard::countdown)
        .Field("title", &UIAdCard::title);
}

void UIAdCard::Awake() {
    closeToken = Tools::OnClick(closeButton, [this] { OnClickClose(); });
    Tools::SetActive(card, false);
}

void UIAdCard::LateUpdate() {
    DesktopBridge* desktop = Desktop();
    const DesktopBridge::AdvertKind kind =
        desktop ? desktop->ShowingAdvert() : DesktopBridge::AdvertKind::None;
    Tools::SetActive(card, kind != DesktopBridge::AdvertKind::None);
    // A null desktop always yields None, so this return also guards the use of desktop below.
    if (kind == DesktopBridge::AdvertKind::None)
        return;
    const bool video = kind == DesktopBridge::AdvertKind::Video;
    Tools::SetText(title, video ? "VIDEO AD" : "ADVERT");
    // Rounding up shows 4.2 seconds as 5 and keeps 1 on screen until the time is up. Other adverts
    // get an empty text, which clears an earlier video's count.
    Tools::SetText(countdown, video ? std::to_string(int(std::ceil(desktop->AdvertSecondsLeft()))) : "");
}

void UIAdCard::OnClickClose() {
    // The card is not hidden here; that follows in LateUpdate once the bridge reports None.
    if (DesktopBridge* desktop = Desktop())
        desktop->CloseAdvert();
}

}  // namespace quorvex

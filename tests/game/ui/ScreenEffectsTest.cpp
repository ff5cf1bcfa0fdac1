// The screens' effects layer through the real game scene: the key taken in a race flying into
// the HUD, the flying coins of a reward, the victory ribbon, and the head marks over the riders.
#include <cmath>
#include <functional>

#include "ScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/Key.h"
#include "game/core/Level.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/ui/CoinItem.h"
#include "game/ui/UIExit.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIParticles.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISetting.h"

namespace quorvex::test {
namespace {

using Mode = GameDefine::GameMode;

// Plays the effects in the real scene and judges them by activity, position and timing instead of
// by pixels. A test loads the game, reaches the menu or a race, triggers an effect through the
// game's own calls, steps frames, and compares the object's bounds with an independently computed
// point. Since progress comes from stepped time, checks placed just before and just after a
// duration enclose the moment of change. The popup test at the end applies the same method to
// opening and closing a screen.
bool Shown(const qv::Ref<qv::GameObject>& o) {
    return o && o->ActiveInHierarchy();
}

class ScreenEffectsTest : public ScreenFixture {
  protected:
    // Dereferenced without a check, so it may be used only after LoadGame() has brought the
    // manager into being.
    UIFXManager& Fx() { return *UIFXManager::Instance(); }
    // Where the main camera sees `p`, in reference units of the screen (independent of the
    // layer's own projection: the camera's viewport mapping).
    glm::vec2 Seen(const glm::vec3& p) {
        const glm::vec3 v = qv::Camera::Main(*world)->WorldToViewportPoint(p);
        // The pixel size given here has to agree with the screen that the fixture simulates, or
        // the expected points shift.
        const glm::vec2 size = qv::UIRoot::ReferenceSize({540, 960});
        return {v.x * size.x, (1.0f - v.y) * size.y};
    }
    static glm::vec2 Centre(const qv::GameObject& o) {
        return o.GetComponent<qv::UIRect>()->Bounds().Center();
    }
};

TEST_F(ScreenEffectsTest, AKeyTakenInARaceRisesWhereItWasAndLandsInTheHudsNextSlot) {
    track = "";  // the stage's own level: it holds the key
    LoadGame();
    // With one key already held, the next belongs in the second slot, index 1, which is the one
    // examined below.
    PlayerPrefsManager::SetKeyNum(1);
    StartRaceFromMenu();
    Level* level = gm->GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    level->IsCanShowKey = true;  // this race offers its key
    qv::GameObject& key = Fx().KeyTra->GetGameObject();
    ASSERT_FALSE(key.ActiveSelf());
    // Noted before the call. EatKey gets nullptr as its second argument, and the flight is then
    // expected to begin at the level's own position.
    const glm::vec3 takenAt = level->GetTransform().Position();

    level->EatKey(*gm->GetPlayer(), nullptr);
    // The stored count rises at once; only the display waits for the flight.
    EXPECT_EQ(PlayerPrefsManager::GetKeyNum(), 2);
    ASSERT_TRUE(key.ActiveInHierarchy()) << "the key flies";
    Frames(1);
    const glm::vec2 start = Centre(key);
    const glm::vec2 seen = Seen(takenAt);
    EXPECT_NEAR(start.x, seen.x, 1.5f) << "it starts where the camera saw the key";
    // Screen y grows downwards, so rising means a smaller value: at least the first rise, less 3
    // units of slack.
    EXPECT_LT(start.y, seen.y - Key::FirstRise + 3.0f) << "and rises from there (up the screen)";

    UIGame& hud = *ui->uigame;
    qv::GameObject& slot = *hud.KeySlotObjects[1];
    EXPECT_FALSE(slot.ActiveSelf()) << "the second slot is still dark";
    glm::vec3 landedAt{0.0f};
    // Keeps the last position seen while the key is active. Once it has switched itself off, the
    // run ends and that position remains for the comparison; the extra 0.2 s is slack for the time
    // limit.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!key.ActiveSelf())
                return true;
            landedAt = key.GetTransform().LocalPosition();
            return false;
        },
        Key::RiseTime + Key::FlyTime + 0.2));
    Frames(1);  // the HUD lights its slots in its LateUpdate
    EXPECT_TRUE(slot.ActiveSelf()) << "the slot lights up when the key lands";
    const std::optional<glm::vec2> slotCentre = slot.GetComponent<qv::UIRect>()->RootCentre();
    ASSERT_TRUE(slotCentre.has_value());
    // The slot's centre is converted into the key's local coordinates, because landedAt was
    // recorded as a local position.
    const glm::vec3 onSlot = *key.GetComponent<qv::UIRect>()->LocalPositionFor(*slotCentre);
    // The last frame drawn is one frame short of the end of the 1 s flight.
    EXPECT_LT(glm::distance(glm::vec2(landedAt), glm::vec2(onSlot)), 20.0f);
    EXPECT_TRUE(hud.KeyEnableList[1]);
    Seconds(1.1);
    EXPECT_FALSE(Shown(hud.KeyObj)) << "the key panel closes a second later";
}

TEST_F(ScreenEffectsTest, EightCoinsHopFromTheRewardToTheMenusCoinIconOutOfAPoolOfTen) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    Frames(1);  // the menu is laid out
    ASSERT_EQ(Fx().CoinsArray.size(), std::size_t(UIFXManager::CoinPoolSize));
    // The two names are spelled differently and are compared as they stand.
    EXPECT_EQ(Fx().CoinsArray[0]->GetGameObject().Name(), "Coin00");
    EXPECT_EQ(Fx().CoinsArray[9]->GetGameObject().Name(), "Coins09");
    EXPECT_EQ(Fx().CoinsInFlight(), 0);

    qv::GameObject* from = ui->uimenu->startButton.Get();
    qv::GameObject* icon = ui->uimenu->DiamondTra.Get();
    ASSERT_TRUE(from && icon);
    Fx().PlayCoinCollect(from, icon, 100);
    Frames(1);
    EXPECT_EQ(Fx().CoinsInFlight(), 1) << "one coin at once, the next 0.05 s later";
    const glm::vec2 startAt = Centre(Fx().CoinsArray[0]->GetGameObject());
    // The tolerance is wide because the coin has already hopped for a frame.
    EXPECT_LT(glm::distance(startAt, Centre(*from)), 60.0f) << "from the start button";
    // The eighth coin starts 7 * 0.05 = 0.35 s after the first, so by now the whole flight is
    // under way.
    Seconds(0.4);
    EXPECT_EQ(Fx().CoinsInFlight(), UIFXManager::CoinsPerFlight) << "eight coins, whatever the amount";
    // Index 8 is the ninth coin of the pool, the first one that a flight of eight leaves alone.
    EXPECT_FALSE(Fx().CoinsArray[8]->GetGameObject().ActiveSelf());

    // Each coin ends its hop on the icon and swells there; then all are gone.
    const glm::vec2 target = Centre(*icon);
    // Together with the 0.4 s already run, this reaches JumpSeconds + 0.35 + 0.02, just after the
    // last coin's hop has ended.
    Seconds(CoinItem::JumpSeconds - 0.4 + 0.05 * 7 + 0.02);
    for (int i = 0; i < UIFXManager::CoinsPerFlight; ++i) {
        qv::GameObject& c = Fx().CoinsArray[std::size_t(i)]->GetGameObject();
        if (!c.ActiveSelf())
            continue;  // already swelled and gone
        EXPECT_LT(glm::distance(Centre(c), target), 2.0f) << "coin " << i;
    }
    // Long enough for the last coin to finish its swelling as well.
    Seconds(CoinItem::DisSeconds + 0.05);
    EXPECT_EQ(Fx().CoinsInFlight(), 0);
}

TEST_F(ScreenEffectsTest, TheRibbonCelebratesAWonRaceOrABonusRaceForEightSecondsAfterItsLastShow) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    struct Case {
        Mode mode;
        int rank;
        bool ribbon;
    } cases[] = {{Mode::battleRoyale, 1, true}, {Mode::battleRoyale, 2, false}, {Mode::fixedLap, 1, true}};
    for (const Case& c : cases) {
        // Clears what the previous row may have left, so the ribbon seen below belongs to this
        // row.
        Fx().HideColouredribbon();
        ui->uiresult->ShowUI(c.mode, c.rank);
        Seconds(1.0);
        EXPECT_EQ(Fx().RibbonShown(), c.ribbon) << int(c.mode) << " rank " << c.rank;
        if (c.ribbon) {
            EXPECT_GT(Fx().Colouredribbon->VisiblePieces(), 10) << "confetti falls";
        }
        ui->uiresult->CloseUI();
        // No frame runs after CloseUI(), so the ribbon has to go at once instead of waiting for
        // its time to run out.
        EXPECT_FALSE(Fx().RibbonShown()) << "closing the result screen takes the ribbon away";
    }

    Fx().ShowColouredribbn();
    Seconds(5.0);
    Fx().ShowColouredribbn();
    // This is 5.0 + 7.9 = 12.9 s after the first show, when an unrestarted ribbon would be gone,
    // but only 7.9 s after the second. The 0.2 s below then passes the limit.
    Seconds(UIFXManager::RibbonSeconds - 0.1);
    EXPECT_TRUE(Fx().RibbonShown()) << "the second show restarts the 8 s";
    Seconds(0.2);
    EXPECT_FALSE(Fx().RibbonShown());
    EXPECT_EQ(Fx().Colouredribbon->VisiblePieces(), 0);
}

TEST_F(ScreenEffectsTest, TheLeadersCrownAndTheLastRidersSkullStandAboveTheirHeads) {
    LoadGame();
    StartRaceFromMenu();
    ASSERT_EQ(gm->curGameMode, Mode::battleRoyale);
    Seconds(1.0);
    const int riders = int(gm->players.size());
    // With three or more there is at least one rider in the middle, who must carry no mark.
    ASSERT_GE(riders, 3);
    // Gives out the distinct ranks 1 to riders in list order, so index 0 leads and the last index
    // is last.
    for (int i = 0; i < riders; ++i)
        gm->players[std::size_t(i)]->UpdateRank(i + 1);
    Frames(2);
    // The billboards place the marks after the frame's first layout; the UI pass lays out again
    // before it draws, as here.
    qv::UIRoot* layer =
        qv::Camera::Main(*world) ? world->Find("HeadInfos")->GetComponent<qv::UIRoot>() : nullptr;
    ASSERT_NE(layer, nullptr);
    // Repeats the layout at the current size, so that Bounds() below reflects where the billboards
    // put the marks.
    layer->Layout(layer->ScreenPixels());
    for (int i = 0; i < riders; ++i) {
        PlayerController& p = *gm->players[std::size_t(i)];
        PlayerHeadInfo* head = p.headInfo.Get();
        ASSERT_NE(head, nullptr) << "every rider has a head info";
        const bool marked = i == 0 || i == riders - 1;
        ASSERT_EQ(head->RankEnabled(), marked) << i;
        if (!marked)
            continue;
        qv::GameObject& mark = *head->RankFlag;
        EXPECT_TRUE(mark.ActiveInHierarchy());
        EXPECT_EQ(mark.GetComponent<qv::UISprite>()->spriteName,
                  i == 0 ? PlayerHeadInfo::CrownSprite : PlayerHeadInfo::SkullSprite);
        // The mark stands on the point one unit over the head point, as the camera sees it.
        const glm::vec3 over = head->BoundTarget()->GetTransform().Position() + glm::vec3(0, 1, 0);
        const qv::UIBounds b = mark.GetComponent<qv::UIRect>()->Bounds();
        const glm::vec2 seen = Seen(over);
        EXPECT_NEAR(b.x + b.width * 0.5f, seen.x, 1.5f) << i;
        // The box's y is its top edge, so y + height is the bottom: the mark rests on the point
        // and is centred on it sideways.
        EXPECT_NEAR(b.y + b.height, seen.y, 1.5f) << i;
    }
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// Adds nothing to the fixture; it only gives the popup test a suite name of its own.
class PopupTest : public ScreenFixture {};

TEST_F(PopupTest, APopupSwellsInAndStaysUntilItHasShrunkAwayBackwards) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    // Built after LoadGame(), because the rows take the addresses of screens that exist only then.
    struct Case {
        const char* name;
        std::function<void()> open, close;
        UIType openType;
        qv::GameObject* screen;
    } cases[] = {
        {"settings", [this] { ui->uisetting->ShowUI(); }, [this] { Back(); }, UIType::SettingUI,
         &ui->uisetting->GetGameObject()},
        {"exit", [this] { ui->uiexit->ShowUI(); }, [this] { Back(); }, UIType::ExitUI,
         &ui->uiexit->GetGameObject()},
    };
    for (const Case& c : cases) {
        c.open();
        EXPECT_EQ(UIManager::CurrentUIType, c.openType) << c.name;
        // Both children are looked up by name and dereferenced directly, so each popup screen
        // needs a Panel and a Backdrop.
        qv::GameObject& box = *c.screen->Find("Panel");
        qv::GameObject& backdrop = *c.screen->Find("Backdrop");
        Frames(1);
        // A single frame into the opening, both the scale and the backdrop's alpha must still be
        // well short of 1.
        EXPECT_LT(box.GetTransform().LocalScale().x, 0.9f) << c.name << ": the box starts small";
        EXPECT_LT(backdrop.GetComponent<qv::UIRect>()->alpha, 0.5f) << c.name;
        Seconds(UIPopup::ScaleSeconds + 0.05);
        EXPECT_FLOAT_EQ(box.GetTransform().LocalScale().x, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(box.GetComponent<qv::UIRect>()->alpha, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(backdrop.GetComponent<qv::UIRect>()->alpha, 1.0f) << c.name;

        c.close();  // the back key: the screen's close / cancel
        // The current screen changes at once, while the popup's object stays active for its
        // closing animation; the two states differ for ScaleSeconds.
        EXPECT_EQ(UIManager::CurrentUIType, UIType::MainUI) << c.name;
        EXPECT_TRUE(c.screen->ActiveSelf()) << c.name << ": it shrinks away first";
        // Also lets this popup finish before the next row opens another.
        Seconds(UIPopup::ScaleSeconds + 0.05);
        EXPECT_FALSE(c.screen->ActiveSelf()) << c.name << ": and then it is gone";
    }
}

}  // namespace
}  // namespace quorvex::test

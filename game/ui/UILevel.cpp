#include "game/ui/UILevel.h"

#include <algorithm>
#include <array>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "game/core/SeasonManager.h"
#include "game/ui/LevelPoint.h"
#include "game/ui/MapItem.h"
#include "game/ui/MapSprites.h"
#include "game/ui/PlayerItem.h"
#include "game/ui/SeasonMapLayout.h"
#include "game/ui/UILevelLine.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

namespace quorvex {

namespace {

using L = SeasonMapLayout;

// The look of one background panel: its ground and the dressing scattered over it. The panels
// repeat in this order up the map.
struct PanelDesign {
    glm::vec4 ground;
    const char* deco;
    glm::vec4 decoColour;
};
const std::array<PanelDesign, 4> kDesigns{{
    {{0.56f, 0.83f, 0.40f, 1.0f}, "UI_map_tree", {0.22f, 0.62f, 0.30f, 1.0f}},
    {{0.98f, 0.82f, 0.52f, 1.0f}, "UI_map_rock", {0.86f, 0.56f, 0.34f, 1.0f}},
    {{0.84f, 0.92f, 1.00f, 1.0f}, "UI_map_pine", {0.27f, 0.56f, 0.50f, 1.0f}},
    {{0.42f, 0.78f, 0.72f, 1.0f}, "UI_map_tree", {0.16f, 0.50f, 0.40f, 1.0f}},
}};
// Where the dressing stands in a panel (map units from its centre), clear of the points' zig-zag.
const std::array<glm::vec3, 6> kDecoSpots{{{-262.0f, 430.0f, 1.1f},
                                           {268.0f, 160.0f, 0.9f},
                                           {-255.0f, -120.0f, 0.8f},
                                           {262.0f, -400.0f, 1.15f},
                                           {-60.0f, 560.0f, 0.7f},
                                           {70.0f, -590.0f, 0.75f}}};

}  // namespace

void UILevel::DescribeFields(qv::FieldTableBuilder<UILevel>& b) {
    b.Name("UILevel")
        .Field("bgList", &UILevel::bgList)
        .Field("scrollview", &UILevel::scrollview)
        .Field("content", &UILevel::content)
        .Field("PlayerFlag", &UILevel::PlayerFlag)
        .Field("MapFlag", &UILevel::MapFlag)
        .Field("infoParent", &UILevel::infoParent)
        .Field("lineParent", &UILevel::lineParent)
        .Field("BigLevel", &UILevel::BigLevel)
        .Field("subLevel", &UILevel::subLevel)
        .Field("line", &UILevel::line)
        .Field("BonusPoint", &UILevel::BonusPoint);
}

glm::vec3 UILevel::ToContent(glm::vec2 mapPos) {
    return {mapPos.x, L::maxHeight - mapPos.y, 0.0f};
}

int UILevel::CalBgPos() {
    MapSprites::RegisterAll();
    const int p = L::WindowPanel(SeasonManager::CurrentSeason());
    const int count = int(kDesigns.size());
    for (std::size_t k = 0; k < bgList.size(); ++k) {
        qv::UISprite* panel = bgList[k].Get();
        if (!panel)
            continue;
        panel->GetTransform().SetLocalPosition(ToContent({0.0f, L::PanelHeight * float(k)}));
        const PanelDesign& d = kDesigns[std::size_t(L::PanelDesign(p, int(k), count))];
        panel->color = d.ground;
        std::size_t spot = 0;
        for (qv::UISprite* deco : panel->GetGameObject().GetComponentsInChildren<qv::UISprite>()) {
            if (deco == panel || spot >= kDecoSpots.size())
                continue;
            const glm::vec3 s = kDecoSpots[spot++];
            deco->spriteName = d.deco;
            deco->color = d.decoColour;
            deco->GetTransform().SetLocalPosition({s.x, -s.y, 0.0f});
            deco->GetTransform().SetLocalScale(glm::vec3(s.z));
        }
    }
    return p;
}

void UILevel::Recycle(qv::GameObject& o, bool keep) {
    o.SetActive(keep);
}

LevelPoint* UILevel::TakePoint(std::vector<qv::Ref<LevelPoint>>& spare,
                               std::vector<qv::Ref<LevelPoint>>& used, const std::string& tmpl) {
    LevelPoint* point = nullptr;
    while (!spare.empty() && !point) {
        point = spare.back().Get();
        spare.pop_back();
    }
    if (!point) {
        qv::GameObject* o = infoParent ? qv::TemplateLoader::Instantiate(tmpl, infoParent.Get()) : nullptr;
        point = o ? o->GetComponent<LevelPoint>() : nullptr;
        if (!point) {
            qv::Log::Error("Season map: template " + tmpl + " gives no LevelPoint");
            return nullptr;
        }
    }
    point->GetGameObject().SetActive(true);
    point->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    point->GetTransform().SetLocalScale(glm::vec3(1.0f));
    point->owner = this;
    used.push_back(point);
    return point;
}

LevelPoint* UILevel::GetBiglevelPoint() {
    return TakePoint(disableBigLevelList, BigLevelPointList, BigLevel);
}
LevelPoint* UILevel::GetSublevelPoint() {
    return TakePoint(disablesubLevelList, subLevelPointList, subLevel);
}
LevelPoint* UILevel::GetBonusPoint() {
    return TakePoint(disableBonusList, BonusPointList, BonusPoint);
}

UILevelLine* UILevel::GetLine() {
    UILevelLine* l = nullptr;
    while (!disableLineList.empty() && !l) {
        l = disableLineList.back().Get();
        disableLineList.pop_back();
    }
    if (!l) {
        qv::GameObject* parent = lineParent ? lineParent.Get() : infoParent.Get();
        qv::GameObject* o = parent ? qv::TemplateLoader::Instantiate(line, parent) : nullptr;
        l = o ? o->GetComponent<UILevelLine>() : nullptr;
        if (!l) {
            qv::Log::Error("Season map: template " + line + " gives no UILevelLine");
            return nullptr;
        }
    }
    l->GetGameObject().SetActive(true);
    l->GetTransform().SetLocalScale(glm::vec3(1.0f));
    LineList.push_back(l);
    return l;
}

void UILevel::ClearAll() {
    auto park = [](auto& used, auto& spare) {
        for (auto& r : used)
            if (r) {
                r->GetGameObject().SetActive(false);
                spare.push_back(r);
            }
        used.clear();
    };
    park(BigLevelPointList, disableBigLevelList);
    park(subLevelPointList, disablesubLevelList);
    park(LineList, disableLineList);
    park(BonusPointList, disableBonusList);
}

void UILevel::ResyncPosition() {
    const int season = SeasonManager::CurrentSeason(), stage = SeasonManager::CurrentStage();
    if (CurLevel == season && CurSubLevel == stage)
        return;
    if (CurLevel >= 0)
        LaststartLevel = -1;  // the points show another position: build again
    CurLevel = season;
    CurSubLevel = stage;
}

void UILevel::InitInfo() {
    InitDragList();
    const int season = SeasonManager::CurrentSeason();
    const L::Window w = L::Build(season);
    CalBgPos();
    StartLevel = w.startLevel;
    if (StartLevel == LaststartLevel)
        return;
    LaststartLevel = StartLevel;
    if (CurLevel < 0) {
        CurLevel = season;
        CurSubLevel = SeasonManager::CurrentStage();
    }
    ClearAll();
    CurLevelPoint = nullptr;
    LevelPoint* previous = nullptr;
    for (const L::Season& s : w.seasons) {
        LevelPoint* point = GetBiglevelPoint();
        if (!point)
            return;
        const int n = s.point.season;
        point->GetGameObject().SetName("BigLevel_" + std::to_string(n));
        point->mapPos = s.point.pos;
        point->GetTransform().SetLocalPosition(ToContent(s.point.pos));
        point->InitBigLevel(n, CurLevel, CurSubLevel);
        if (n == CurLevel && !CurLevelPoint)
            CurLevelPoint = point;
        if (previous)
            previous->AddnextLevel(point);
        previous = point;
        EndLevel = n;
        if (!s.line)
            continue;
        if (UILevelLine* l = GetLine()) {
            l->GetGameObject().SetName("line_" + std::to_string(n));
            l->GetTransform().SetLocalPosition(ToContent(s.line->pos));
            // The template's bar runs left to right; the screen turns clockwise with y down.
            l->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -s.line->angle});
            l->InitLineInfo(n, CurLevel, CurSubLevel);
            point->addLine(l);
        }
        for (const L::Point& sp : s.stages) {
            LevelPoint* stage = GetSublevelPoint();
            if (!stage)
                break;
            stage->GetGameObject().SetName("SubLevel_" + std::to_string(n) + "_" + std::to_string(sp.stage));
            stage->mapPos = sp.pos;
            stage->GetTransform().SetLocalPosition(ToContent(sp.pos));
            stage->initSubLevel(n, sp.stage, CurLevel, CurSubLevel);
            point->AddSublevel(stage);
        }
        if (s.bonus) {
            if (LevelPoint* bonus = GetBonusPoint()) {
                bonus->GetGameObject().SetName("Bonus_" + std::to_string(n) + "_" +
                                               std::to_string(s.bonus->stage));
                bonus->mapPos = s.bonus->pos;
                bonus->GetTransform().SetLocalPosition(ToContent(s.bonus->pos));
                bonus->initBonusInfo(n, s.bonus->stage, CurLevel, CurSubLevel);
                point->AddBonusLevel(bonus);
            }
        }
    }
    UpdatePlayerPos();
    UpdateMapPos();
}

void UILevel::UpdatePlayerInfo() {
    if (PlayerItem* p = PlayerFlag.Get())
        p->UpdateInfo();
    UpdatePlayerDir();
}

void UILevel::UpdatePlayerPos() {
    PlayerItem* p = PlayerFlag.Get();
    if (!p || !CurLevelPoint)
        return;
    p->GetGameObject().SetActive(true);
    if (playerMove)
        playerMove->Kill();
    p->UpdatePos(CurLevelPoint->GetPointPos(CurSubLevel));
}

void UILevel::UpdateMapPos() {
    MapItem* m = MapFlag.Get();
    if (!m)
        return;
    LevelPoint* next = CurLevelPoint ? CurLevelPoint->NextLevelPoint.Get() : nullptr;
    m->GetGameObject().SetActive(next != nullptr);
    if (!next)
        return;
    qv::Tweens::Kill(&m->GetGameObject());
    m->GetTransform().SetLocalScale(glm::vec3(1.0f));
    m->UpdatePos(next->mapPos);
    m->ShowMap();
}

void UILevel::UpdatePlayerDir() {
    if (PlayerItem* p = PlayerFlag.Get(); p && CurLevelPoint)
        p->SetPlayerDir(CurLevelPoint->mapPos.x < 0.0f);
}

float UILevel::CalTargetViewPos() const {
    if (!CurLevelPoint)
        return 1.0f;
    return L::TargetViewPos(CurLevelPoint->mapPos.y, CurSubLevel);
}

void UILevel::ShowViewPos() {
    if (scrollMove)
        scrollMove->Kill();
    SetSliderValue(CalTargetViewPos());
}

namespace {
// How far the content can move: its height less the window's (the screen is 1280 units high).
float ScrollRange(const qv::UIScrollView* view, const qv::UIRect* content) {
    const float contentHeight = L::maxHeight + L::PanelHeight / 2.0f;
    float window = L::PanelHeight;
    if (view)
        if (const qv::UIRect* r = view->GetComponent<qv::UIRect>(); r && r->IsLaidOut())
            window = r->Bounds().height;
    (void)content;
    return std::max(0.0f, contentHeight - window);
}
}  // namespace

float UILevel::SliderValue() const {
    const qv::UIRect* c = content.Get();
    const float range = ScrollRange(scrollview.Get(), c);
    if (!c || range <= 0.0f)
        return 0.0f;
    return std::clamp(-c->GetTransform().LocalPosition().y / range, 0.0f, 1.0f);
}

void UILevel::SetSliderValue(float value) {
    qv::UIRect* c = content.Get();
    if (!c)
        return;
    // Set from the numbers rather than the last layout: the menu scrolls before it is first drawn.
    const float range = ScrollRange(scrollview.Get(), c);
    const glm::vec3 p = c->GetTransform().LocalPosition();
    c->GetTransform().SetLocalPosition({p.x, -std::clamp(value, 0.0f, 1.0f) * range, p.z});
}

void UILevel::AutoMoveScrollView(float timefill) {
    if (scrollMove)
        scrollMove->Kill();
    const float target = CalTargetViewPos();
    if (timefill <= 0.0f) {
        SetSliderValue(target);
        return;
    }
    scrollMove = qv::Tweens::Value(SliderValue(), target, timefill,
                                   [ref = qv::Ref<UILevel>(this)](float v) {
                                       if (ref)
                                           ref->SetSliderValue(v);
                                   })
                     ->SetEase(qv::Ease::Linear)
                     ->SetTarget(&GetGameObject());
}

void UILevel::MovePlayer(glm::vec2 pos, float movetime) {
    if (playerMove)
        playerMove->Kill(true);
    if (PlayerItem* p = PlayerFlag.Get()) {
        if (movetime <= 0.0f)
            p->UpdatePos(pos);
        else
            playerMove =
                qv::Tweens::Move(p->GetGameObject(), ToContent(pos), movetime)->SetEase(qv::Ease::Linear);
        // Face the way the rider goes.
        const glm::vec3 from = p->GetTransform().LocalPosition();
        if (std::abs(ToContent(pos).x - from.x) > 1.0f)
            p->SetPlayerDir(ToContent(pos).x > from.x);
    }
    AutoMoveScrollView(movetime);
}

void UILevel::HideMap() {
    MapItem* m = MapFlag.Get();
    if (!m)
        return;
    qv::GameObject& o = m->GetGameObject();
    qv::Tweens::Kill(&o);
    o.GetTransform().SetLocalScale(glm::vec3(1.0f));
    qv::Tweens::Scale(o, glm::vec3(0.01f), 0.5f)
        ->SetEase(qv::Ease::Linear)
        ->OnComplete([ref = qv::Ref<MapItem>(m)] {
            if (ref)
                ref->GetGameObject().SetActive(false);
        });
}

void UILevel::ShowMap(LevelPoint* needpoint) {
    MapItem* m = MapFlag.Get();
    LevelPoint* next = needpoint ? needpoint->NextLevelPoint.Get() : nullptr;
    if (!m || !next)
        return;
    qv::GameObject& o = m->GetGameObject();
    qv::Tweens::Kill(&o);
    o.SetActive(true);
    m->UpdatePos(next->mapPos);
    m->ShowMap();
    o.GetTransform().SetLocalScale(glm::vec3(0.01f));
    qv::Tweens::Scale(o, glm::vec3(1.0f), 0.5f)->SetEase(qv::Ease::OutBack);
}

void UILevel::InitDragList() {
    if (!DragList.empty())
        return;
    for (const auto& panel : bgList)
        if (panel)
            if (qv::UIScrollView* v = panel->GetGameObject().GetComponentInParent<qv::UIScrollView>())
                if (std::find(DragList.begin(), DragList.end(), qv::Ref<qv::UIScrollView>(v)) ==
                    DragList.end())
                    DragList.push_back(v);
    if (DragList.empty() && scrollview)
        DragList.push_back(scrollview);
}

void UILevel::SetDragState(bool IsCanDrag) {
    InitDragList();
    for (const auto& v : DragList)
        if (v)
            v->SetEnabled(IsCanDrag);
}

void UILevel::ShowGameFinish(bool IsWin) {
    SetDragState(false);
    const L::Progress p = L::AfterRace(IsWin, CurLevel, CurSubLevel, SeasonManager::CurrentSeason(),
                                       SeasonManager::CurrentStage());
    LevelPoint* point = CurLevelPoint.Get();
    if (!p.animate || !point) {
        ProgressFinish();
        return;
    }
    IsProgressFlag = true;
    const qv::Ref<UILevel> self(this);
    point->ShowProgress(p.startSub, p.endSub, [self] {
        if (self)
            self->ProgressFinish();
    });
    CurSubLevel = p.endSub;
    if (p.nextCurSeason != CurLevel) {
        CurLevel = p.nextCurSeason;
        CurSubLevel = p.nextCurStage;
        CurLevelPoint = point->NextLevelPoint;
    }
}

void UILevel::ProgressFinish() {
    IsProgressFlag = false;
    CurLevel = SeasonManager::CurrentSeason();
    CurSubLevel = SeasonManager::CurrentStage();
    if (UIManager* ui = UIManager::Instance(); ui && ui->uimenu)
        ui->uimenu->ShowInfoAnima();
    SetDragState(true);
}

}  // namespace quorvex

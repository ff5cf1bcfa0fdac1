// The grid that flies its cells open from its origin and folds them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/ui/UIGridNew.h"

namespace quorvex::test {
namespace {

// Lays out five named cells, three to a line and 100 by 50 each, and checks where they stand while
// the grid opens, folds and repositions. The tests set the grid's fields, start a move and then
// run frames, because the cells travel by tweens that advance with the world. Positions are local
// to the grid, with further rows at larger y.
class UIGridNewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Tweens::KillAll();
        qv::GameObject* root = world.CreateObject("Root");
        root->AddComponent<qv::UIRoot>();
        qv::GameObject* g = world.CreateObject("Grid", root);
        grid = g->AddComponent<UIGridNew>();
        grid->maxPerLine = 3;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        // Named out of order: the alphabetic sort puts them right.
        for (const char* name : {"Item03", "Item01", "Item04", "Item00", "Item02"}) {
            qv::GameObject* c = world.CreateObject(name, g);
            c->AddComponent<qv::UISprite>();
            cells.push_back(c);
        }
    }
    // Tweens are shared by all worlds. Killing them here, before the world member is destroyed,
    // leaves none running on cells that are gone.
    void TearDown() override { qv::Tweens::KillAll(); }
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i)
            world.RunFrame(1.0 / 60.0);
    }
    // The lookup is not checked for null, so the name must be one of the five cells made in SetUp.
    glm::vec2 At(const char* name) {
        return glm::vec2(world.Find(std::string("Root/Grid/") + name)->GetTransform().LocalPosition());
    }
    float Alpha(const char* name) {
        return world.Find(std::string("Root/Grid/") + name)->GetComponent<qv::UIRect>()->alpha;
    }

    // Owns the grid and the cells; the raw pointers below are valid only as long as it lives.
    qv::World world;
    UIGridNew* grid = nullptr;
    std::vector<qv::GameObject*> cells;
};

TEST_F(UIGridNewTest, CellsFlyOpenFromTheOriginToTheirPlacesAndFoldBack) {
    struct Case {
        qv::GridArrangement arrangement;
        glm::vec3 pivot;
        // Item04 has index 4, and with three to a line that is 1 line and 1 place further, so
        // {100, 50} either way. Item02 has index 2: {200, 0} along a row, {0, 100} down a column.
        // Centred, half the 200 by 50 span is {100, 25}, which turns them into {0, 25} and {100,
        // -25}.
        glm::vec2 item04;  // the last cell: column 1, row 1 along rows; column 1, row 1 down columns
        glm::vec2 item02;
    } cases[] = {
        {qv::GridArrangement::Horizontal, {0, 0, 0}, {100, 50}, {200, 0}},
        {qv::GridArrangement::Vertical, {0, 0, 0}, {100, 50}, {0, 100}},
        // Centred: the span of used cells (2 × 1 along rows) is moved back by half.
        {qv::GridArrangement::Horizontal, {0.5f, 0.5f, 0.0f}, {0, 25}, {100, -25}},
    };
    grid->sorting = GridSorting::Alphabetic;
    // The cases share one grid, and each ends folded, so the next opens from the origin again.
    for (const Case& c : cases) {
        grid->arrangement = c.arrangement;
        grid->pivot = c.pivot;
        grid->OpenGrid();
        // Read before any frame has run, so OpenGrid itself must put the cells there.
        EXPECT_EQ(At("Item04"), glm::vec2(0.0f)) << "every cell starts at the origin";
        Seconds(grid->Duration * 0.5f);
        EXPECT_NEAR(At("Item04").x, c.item04.x * 0.5f, 2.0f);
        // The extra 0.05 s is three frames, enough for the tweens to end, so the places can be
        // compared exactly.
        Seconds(grid->Duration * 0.5f + 0.05f);
        EXPECT_EQ(At("Item04"), c.item04);
        EXPECT_EQ(At("Item02"), c.item02);
        EXPECT_FLOAT_EQ(Alpha("Item04"), 1.0f);
        // The cells draw in their placing order.
        EXPECT_EQ(grid->GetTransform().Children().front()->GetGameObject().Name(), "Item00");

        grid->CloseGrid();
        Seconds(grid->Duration + 0.05f);
        EXPECT_EQ(At("Item04"), glm::vec2(0.0f)) << "folded back";
        EXPECT_FLOAT_EQ(Alpha("Item04"), 0.0f) << "and faded out";
    }
}

TEST_F(UIGridNewTest, RepositionSkipsHiddenCellsAndTellsItsListener) {
    grid->sorting = GridSorting::Alphabetic;
    Seconds(0.05f);  // the first frame's own reposition
    world.Find("Root/Grid/Item01")->SetActive(false);
    int told = 0;
    // Hooked up only after the grid's own first reposition, which would otherwise be counted too.
    grid->onReposition = [&] { ++told; };
    grid->mReposition = true;
    // Six frames run but the listener is told once, so the grid must drop the request after
    // serving it.
    Seconds(0.1f);
    EXPECT_EQ(told, 1) << "once for the request";
    EXPECT_EQ(At("Item02"), glm::vec2(100, 0)) << "the hidden Item01 leaves no gap";
    // The visible cells are 00, 02, 03 and 04, so Item04 has index 3 and opens the second row.
    EXPECT_EQ(At("Item04"), glm::vec2(0, 50));
    EXPECT_FALSE(grid->mReposition);
}

}  // namespace
}  // namespace quorvex::test

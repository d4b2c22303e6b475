// The command screens: the move screen's route cost and AP panel figure, treasure chests, which
// skills and items the windows offer, the end of turn, and the special-attack cut-in's sounds and
// its background texture.
#include "battle/command_screens.h"

#include <vector>

#include "base/input.h"
#include "battle/command_menu.h"
#include "battle/map_cursor.h"
#include "battle/map_mesh.h"
#include "battle/range_overlay.h"
#include "battle/sp_effect.h"
#include "battle/unit_status.h"
#include "graphics/d3d/ls_context.h"
#include "graphics/d3d/texture_list.h"
#include "rules_fixture.h"
#include "strategy/table_fixture.h"

using strategytest::ClearTables;
using strategytest::Install;
using strategytest::TableRows;

namespace {

// Drives the battle's command screens frame by frame on a small map and checks the globals they
// leave behind. A call with 1 opens a screen and calls with 0 run its frames; before a frame the
// test sets the cursor cell, the mouse or the right click it is to react to. Outcomes are read
// from gCommandState, gMoveStep, the cursor's visible flag and the unit's AP, while ChestCheck,
// SkillUsable and SpEffectSound are asked directly. All this state outlives a test, so the fixture
// resets input and hooks before each one and clears hooks, overlay and tables after it.
int gRestartPointsKept = 0;

struct CommandScreens : RulesFixture {
  void SetUp() override {
    RulesFixture::SetUp();
    InstallMapMeshHooks();  // as the program's start-up does: a cleared overlay frees its mesh
    MakeMap(8, 8);
    gRightClick = 0;
    gCommandHooks = {};
    // The lambda captures nothing, so it can count only in a variable outside the fixture; that
    // counter goes back to 0 for each test.
    gCommandHooks.keepRestartPoint = [] { ++gRestartPointsKept; };
    gRestartPointsKept = 0;
    KeyClearAll();
    gMouse = {};
  }
  void TearDown() override {
    gCommandHooks = {};
    gMapCursor.visible = 0;
    OverlayClear();  // a screen left open keeps its range overlay's mesh
    ClearTables();
    RulesFixture::TearDown();
  }
  // HP and SP are filled up so that only the AP given limits what the unit can do. The ap figure
  // becomes the maximum as well.
  Unit* Member(int32_t x, int32_t z, int32_t ap) {
    Unit* u = AddUnit(kSidePlayer, x, z);
    u->hp = u->hpMax = 30;
    u->ap = u->apMax = ap;
    u->sp = u->spMax = 10;
    return u;
  }
  // Names the cell under the cursor for the next frame. A screen run with 0 takes visible back to
  // 0 when that cell cannot be chosen, which is how the tests tell a refused cell from an accepted
  // one.
  static void PointAt(int32_t x, int32_t z) {
    gMapCursor.visible = 1;
    gMapCursor.cellX = x, gMapCursor.cellZ = z;
  }
};

TEST_F(CommandScreens, TheMoveRouteCostsItsCellsAndTheCurseNeverMoreThanTheAp) {
  struct Case {
    const char* name;
    int32_t ap, curse, blessing, x, z;
    int32_t cost;
  };
  // Without a blessing the cost is the cells walked plus the curse's value: 2 + 1 = 3 and 1 + 2 =
  // 3. In the last case three cells already use up the 3 AP, and a curse of 2 must not lift the
  // figure above that.
  const Case cases[] = {
      {"two cells away with 3 AP", 3, 0, 0, 3, 1, 2},
      {"one cell away", 3, 0, 0, 2, 1, 1},
      {"cursed by 1", 3, 1, 0, 3, 1, 3},
      {"cursed by 2: one cell costs 3", 3, 2, 0, 2, 1, 3},
      {"blessed and cursed by 2, three cells: never more than the AP", 3, 2, 2, 4, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the unit of the case before, so that Member fills slot 1 again and no second unit
    // stands on the start cell.
    gUnits.count = 1;
    Unit* u = Member(1, 1, c.ap);
    // A status is a pair of words, turns left and value. Both are written directly; the 2 turns
    // keep it running while the value sets its strength.
    if (c.curse) *UnitStatusTurns(u, kStatusCurse) = 2, *UnitStatusValue(u, kStatusCurse) = c.curse;
    if (c.blessing) *UnitStatusTurns(u, kStatusBlessing) = 2, *UnitStatusValue(u, kStatusBlessing) = c.blessing;
    gCurrentUnit = u->index;
    ASSERT_TRUE(MoveScreen(1));
    EXPECT_EQ(gCommandState, kCommandMove);
    PointAt(c.x, c.z);
    ASSERT_TRUE(MoveScreen(0));
    EXPECT_EQ(gMapCursor.visible, 1u);
    EXPECT_EQ(gActionCost, c.cost);
    EXPECT_EQ(gMoveStep, 1);
  }
}

TEST_F(CommandScreens, TheOwnCellAndUnreachableCellsChooseNothing) {
  Unit* u = Member(1, 1, 2);
  gCurrentUnit = u->index;
  ASSERT_TRUE(MoveScreen(1));
  // The unit's own cell, and one 5 + 5 = 10 steps away for a unit with 2 AP. The button is
  // released over each, so the test also shows that a click there spends nothing and leaves the
  // screen at step 1, still choosing.
  for (auto [x, z] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {6, 6}}) {
    SCOPED_TRACE(testing::Message() << x << "," << z);
    PointAt(x, z);
    gMouse.leftReleased = 1;
    ASSERT_TRUE(MoveScreen(0));
    EXPECT_EQ(gMapCursor.visible, 0u);
    EXPECT_EQ(gMoveStep, 1);
    EXPECT_EQ(u->ap, 2);
  }
}

TEST_F(CommandScreens, AClickStartsTheMoveAllowsTheRestartAndKeepsItsPoint) {
  Unit* u = Member(1, 1, 3);
  gCurrentUnit = u->index;
  ASSERT_TRUE(MoveScreen(1));
  PointAt(3, 1);
  gMouse.leftReleased = 1;
  ASSERT_TRUE(MoveScreen(0));
  EXPECT_EQ(gMoveStep, 2);
  // Two cells from (1, 1) to (3, 1) are paid for at the click, before the walk has ended: 3 - 2 =
  // 1.
  EXPECT_EQ(u->ap, 1);
  EXPECT_EQ(u->action, kUnitActionMove);
  EXPECT_EQ(gScriptScene.V[253], 1);
  EXPECT_EQ(gScriptScene.V[254], 1);
  // Exactly one call of the hook: opening the screen and merely pointing must not keep a point of
  // their own.
  EXPECT_EQ(gRestartPointsKept, 1);
  EXPECT_EQ(gFocusUnit, u->index);
}

TEST_F(CommandScreens, AUnitWithNowhereToGoIsToldSo) {
  WriteLooseFile("SYSTEM/YES_NO_OK.tga", qktest::Picture(512, 512, 0x204060, 1));
  Unit* u = Member(1, 1, 3);
  u->immobile = 1;
  gCurrentUnit = u->index;
  ASSERT_TRUE(MoveScreen(1));
  // Step 0 is the notice, where an ordinary start goes straight to step 1 and a click takes it to
  // step 2.
  EXPECT_EQ(gMoveStep, 0);
  gRightClick = 1;
  ASSERT_TRUE(MoveScreen(0));
  EXPECT_EQ(gCommandState, kCommandMenu) << "the notice dismissed: back to the menu";
}

TEST_F(CommandScreens, TheAttackMarksItsTargetsAndWaitsForACell) {
  Unit* u = Member(1, 1, 5);
  // The cost of 2 is within the 5 AP, so the shape and range alone decide which cells are marked.
  u->targetShape = 1, u->attackRange = 1, u->attackCost = 2;
  Unit* enemy = AddUnit(kSideEnemy, 2, 1);
  enemy->hp = enemy->hpMax = 10;
  gCurrentUnit = u->index;
  ASSERT_TRUE(AttackScreen(1));
  EXPECT_EQ(gCommandState, kCommandAttack);
  EXPECT_EQ(OverlayMarkAt(2, 1), 9) << "the enemy beside it is a target";
  EXPECT_TRUE(CommandWaitsForCell());
  PointAt(0, 0);
  ASSERT_TRUE(AttackScreen(0));
  EXPECT_EQ(gMapCursor.visible, 0u) << "no target there";
  gRightClick = 1;
  ASSERT_TRUE(AttackScreen(0));
  EXPECT_EQ(gCommandState, kCommandMenu) << "a right click goes back to the menu";
}

// A weapon without a target shape marks no range: the attack's start fails (the battle frame drops
// that frame, as for an own special attack without one) and the command menu stays, answering.
TEST_F(CommandScreens, AWeaponWithoutATargetShapeStartsNoAttackAndTheMenuStays) {
  Unit* u = Member(1, 1, 5);
  u->targetShape = 0, u->attackRange = 1, u->attackCost = 2;
  AddUnit(kSideEnemy, 2, 1)->hp = 10;
  gCurrentUnit = u->index;
  // Opens the menu first, so that the state checked below is one the failed start has to leave
  // alone.
  ASSERT_TRUE(OpenActionList());
  EXPECT_EQ(AttackScreen(1), 0);
  EXPECT_EQ(gCommandState, kCommandMenu);
  EXPECT_EQ(OverlayMarkAt(2, 1), 0);
  EXPECT_EQ(u->ap, 5);
}

TEST_F(CommandScreens, AChestIsFoundOnlyUnderAUnitWithAp) {
  struct Case {
    const char* name;
    int32_t ap, chestX, objectCode;
    // The slot column only says whether a slot is reported: any figure but 0 stands for the
    // chest's slot 7. An empty chest is not found, yet its slot is still given.
    int found, slot;
  };
  const Case cases[] = {
      {"a chest with an item under the unit", 2, 1, 1003, 1, 3},
      {"an empty chest under the unit", 2, 1, 0, 0, 3},
      {"no AP left", 0, 1, 1003, 0, 0},
      {"a chest on another cell", 2, 2, 1003, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gUnits.count = 1;
    Unit* u = Member(1, 1, c.ap);
    // Five fillers take slots 2 to 6 so that the chest lands in slot 7. Their index is set back to
    // 0 after adding.
    for (int32_t s = 2; s < 7; ++s) AddUnit(kSidePlayer, 5, 5)->index = 0;
    Unit* chest = AddUnit(kSideObject, c.chestX, 1);
    chest->objectCode = c.objectCode;
    ASSERT_EQ(chest->index, 7);
    // Starts at a value no case expects, so a 0 afterwards proves that ChestCheck wrote it even
    // when it found nothing.
    int32_t slot = -1;
    EXPECT_EQ(ChestCheck(u, &slot), c.found);
    EXPECT_EQ(slot, c.slot ? 7 : 0);
  }
}

TEST_F(CommandScreens, TheSkillWindowOffersWhatTheUnitCanPay) {
  const int32_t plain = AddSkill({{kSkillApCost, 2}, {kSkillSpCost, 3}}, {});
  const int32_t free = AddSkill({{kSkillApCost, 1}}, {});
  const int32_t barrier = AddSkill({{kSkillSpecial, 11}}, {});
  const int32_t summon = AddSkill({{kSkillSpecial, 24}}, {});
  struct Case {
    const char* name;
    int32_t skill, ap, sp;
    void (*prepare)(Unit* u);
    int usable;
  };
  // A skill number carries its level in the thousands, so 2000 + plain must lead to the same table
  // row and the same costs. Both costs may use up the last point: 2 AP and 3 SP are just enough
  // for the plain skill.
  const Case cases[] = {
      {"paid for", plain, 2, 3, nullptr, 1},
      {"a higher level of it", 2000 + plain, 2, 3, nullptr, 1},
      {"AP short", plain, 1, 3, nullptr, 0},
      {"SP short", plain, 2, 2, nullptr, 0},
      {"no SP: not even a skill without SP cost", free, 5, 0, nullptr, 0},
      {"no skill", 0, 5, 5, nullptr, 0},
      {"a number past the table", 99, 5, 5, nullptr, 0},
      {"special 11 under status word 107", barrier, 5, 5, [](Unit* u) { *UnitStatusTurns(u, kStatusSpecial11) = 2; },
       0},
      {"special 11 without it", barrier, 5, 5, nullptr, 1},
      {"a summoning with summon slots free", summon, 5, 5, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gUnits.count = 1;
    Unit* u = Member(1, 1, c.ap);
    u->sp = c.sp;
    if (c.prepare) c.prepare(u);
    EXPECT_EQ(SkillUsable(u, c.skill), c.usable);
  }
  gUnits.count = 1;
  Unit* u = Member(1, 1, 5);
  // The unit holds slot 1 and these eight fill slots 2 to 9, which leaves none of the summon slots
  // free. Its AP and SP are ample, so nothing else can refuse the skill.
  for (int32_t s = 2; s <= 9; ++s) AddUnit(kSideAlly, s, 0);
  EXPECT_EQ(SkillUsable(u, summon), 0) << "summon slots 7, 8 and 9 all in use";
}

TEST_F(CommandScreens, TheItemWindowHidesEmptySlotsAndDisablesWhatCannotBeUsed) {
  // Word 51 of a row is the item's AP cost: 2, 4 and 1 against the unit's 3 AP. Row 0 stays blank
  // because items count from 1.
  TableRows w(kTableWeaponBase, 4);
  w.Text(1, 0, "薬草");
  w.Word(1, 51, 2);
  w.Text(2, 0, "重い薬");
  w.Word(2, 51, 4);
  w.Text(3, 0, "石ころ");
  w.Word(3, 51, 1);
  Install(kTableWeaponBase, w);
  Unit* u = Member(1, 1, 3);
  gCurrentUnit = u->index;
  u->items[0] = 5 * 1000 + 1;  // an effect, 2 AP
  u->items[1] = 5 * 1000 + 2;  // an effect, 4 AP: more than the unit has
  u->items[2] = 0;
  ASSERT_TRUE(ItemMenu(1));
  EXPECT_EQ(gItemButtons[0].disabled, 0);
  EXPECT_EQ(gItemButtons[1].disabled, 1);
  EXPECT_EQ(gItemButtons[2].hidden, 1);
  // Its cost of 1 AP could be paid, so the button is disabled only for want of the thousands part.
  // Opening the menu again is what brings the button up to date.
  u->items[2] = 3;  // no effect
  ASSERT_TRUE(ItemMenu(1));
  EXPECT_EQ(gItemButtons[2].hidden, 0);
  EXPECT_EQ(gItemButtons[2].disabled, 1);
}

TEST_F(CommandScreens, EndingTheTurnAsksOnlyWhileApIsLeft) {
  // Emptied first, so that the order holds just the two units appended below.
  gTurnOrder.Free();
  ASSERT_TRUE(gTurnOrder.Reserve(10, 10));
  Unit* u = Member(1, 1, 2);
  Unit* next = Member(3, 3, 2);
  gTurnOrder.Append(u->index);
  gTurnOrder.Append(next->index);
  gTurnPosition = 1;
  gCurrentUnit = u->index;
  ASSERT_TRUE(EndScreen(1));
  EXPECT_EQ(gCommandState, kCommandEnd) << "AP left: the confirmation first";
  EXPECT_EQ(gCurrentUnit, u->index);
  // The same unit now opens the screen with nothing left to spend, so no frame with 0 and no
  // answer is needed.
  u->ap = 0;
  ASSERT_TRUE(EndScreen(1));
  EXPECT_EQ(gCurrentUnit, next->index) << "no AP: the turn passes at once";
}

TEST_F(CommandScreens, TheCutinPlaysTheSoundOfEventsOneToSixOfTheChosenSet) {
  // Text takes a byte offset and Word a word index. The first set has six names of 32 bytes from
  // byte 12 and their kinds in words from byte 204, so event 6 reads its name at 12 + 160 = 172
  // and its kind in word 51 + 5 = 56. The second set's names start at byte 240, which puts event 3
  // at 304.
  TableRows sp(kTableSpSkillData, 2);
  sp.Text(1, 12, "SE_FIRST_1");
  sp.Text(1, 12 + 32 * 5, "VO_FIRST_6");
  sp.Word(1, 204 / 4 + 5, 1);
  sp.Text(1, 240 + 32 * 2, "SE_SECOND_3");
  Install(kTableSpSkillData, sp);
  struct Case {
    int32_t set, attack, event;
    const char* name;
    uint32_t kind;
  };
  // Attack 2 reads row 1. A null name means that no sound may be given: events 0 and 7 lie outside
  // the six, event 1 of the second set has a blank name, and attacks 3 and 0 lead to no filled
  // row.
  const Case cases[] = {
      {0, 2, 1, "SE_FIRST_1", 0}, {0, 2, 6, "VO_FIRST_6", 1}, {1, 2, 3, "SE_SECOND_3", 0}, {0, 2, 0, nullptr, 0},
      {0, 2, 7, nullptr, 0},      {1, 2, 1, nullptr, 0},      {0, 3, 1, nullptr, 0},       {0, 0, 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " attack " << c.attack << " event " << c.event);
    const char* name = nullptr;
    // 99 is no kind used here, so a kind left unwritten would show.
    uint32_t kind = 99;
    EXPECT_EQ(SpEffectSound(c.set, c.attack, c.event, &name, &kind), c.name != nullptr);
    if (c.name) {
      EXPECT_STREQ(name, c.name);
      EXPECT_EQ(kind, c.kind);
    }
  }
}

TEST_F(CommandScreens, ReleasingTheCutinDropsItsBackgroundWhateverItsCount) {
  LsInitLibrary(gD3DDevice, nullptr, nullptr, nullptr, 1, "", "");
  ASSERT_NE(GetSpEffectBgTxPtr(), nullptr);
  ASSERT_GE(gCutinBgTextureId, 0);
  Texture3D* again = nullptr;
  // Loading the same name again gives the background a second holder; a release that merely
  // counted down by one would leave it in the list.
  ASSERT_GE(LoadTextureID(&gTextureList, 1024, 1024, &again, FORMAT_X8R8G8B8, "CutinBg.tga"), 0);
  ReleaseSpEffect();
  EXPECT_EQ(gCutinBgTextureId, -1);
  EXPECT_EQ(FindTextureID(&gTextureList, "CutinBg.tga"), -1);
  // Takes the device away from the library again, so that it does not keep it beyond this test.
  LsInitLibrary(nullptr, nullptr, nullptr, nullptr, 1, "", "");
}

}  // namespace

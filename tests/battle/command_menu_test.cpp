// The player's command menu: which entries each unit state offers, where the battle's windows are
// placed, which button lies under the mouse in every battle window, and the shared cancel test.
#include "battle/command_menu.h"

#include <vector>

#include "base/input.h"
#include "battle/battle_menu.h"
#include "battle/camera_orbit.h"
#include "battle/battle_message_box.h"
#include "battle/command_screens.h"
#include "battle/map_cursor.h"
#include "battle/range_overlay.h"
#include "battle/sim_camera.h"
#include "battle/status_window.h"
#include "battle/unit_sprites.h"
#include "battle/unit_status.h"
#include "platform/input.h"
#include "rules_fixture.h"
#include "scenario/game_mode.h"

namespace {

// Each test starts on an empty-handed 8 by 8 map with no right click, key or mouse state left
// over, because the menu code reads all of these from globals that outlive a single test.
struct CommandMenu : RulesFixture {
  void SetUp() override {
    RulesFixture::SetUp();
    MakeMap(8, 8);
    gRightClick = 0;
    KeyClearAll();
    MouseClear();
  }
  // A party unit in the slot given by the order of calls (slot 1 first).
  Unit* Member(int32_t x, int32_t z) {
    // The numbers matter to the expectations below: AP 5 with a cost of 2 allows an attack, and AP
    // equal to its maximum counts as a turn not yet begun, which keeps the wait entry enabled.
    Unit* u = AddUnit(kSidePlayer, x, z);
    u->hp = u->hpMax = 30;
    u->ap = u->apMax = 5;
    u->sp = u->spMax = 10;
    u->attackCost = 2;
    return u;
  }
  // Copies the flags into a vector so that a whole row can be compared at once; 1 means the entry
  // is greyed out, in the order of the kAction constants.
  static std::vector<int32_t> Disabled(const Unit* u) {
    int32_t d[kActionEntries];
    ActionMenuDisabled(u, d);
    return {d, d + kActionEntries};
  }
  // The button of the group under the point, -1 none.
  static int32_t Under(ButtonGroup* group, int32_t x, int32_t y) {
    // The whole mouse state is cleared, not just the position, so a press or release set earlier
    // in a test can't turn this hover query into a click. The group must have been initialised
    // first, since its origin decides what lies under the point.
    gMouse = {};
    gMouse.x = x, gMouse.y = y;
    ButtonGroupUpdate(group);
    return group->hovered;
  }
};

// Every case builds its units afresh, applies one change and compares all eight flags, so a change
// that disturbs an unrelated entry also fails.
TEST_F(CommandMenu, EachUnitStateOffersItsEntries) {
  //                               move att skill item wait spec restart end
  struct Case {
    const char* name;
    void (*prepare)(Unit* u, Unit* leader);
    std::vector<int32_t> disabled;
  };
  const Case cases[] = {
      {"a fresh turn without skills, items or gauge", [](Unit*, Unit*) {}, {0, 0, 1, 1, 0, 1, 1, 0}},
      {"AP already spent: no wait", [](Unit* u, Unit*) { u->ap = 4; }, {0, 0, 1, 1, 1, 1, 1, 0}},
      {"AP below the attack's cost", [](Unit* u, Unit*) { u->ap = u->apMax = 1; }, {0, 1, 1, 1, 0, 1, 1, 0}},
      {"no AP at all", [](Unit* u, Unit*) { u->ap = 0; }, {1, 1, 1, 1, 1, 1, 1, 0}},
      {"bound: no move", [](Unit* u, Unit*) { *UnitStatusTurns(u, kStatusBind) = 2; }, {1, 0, 1, 1, 0, 1, 1, 0}},
      {"a curse as large as the AP leaves one cell: no move",
       [](Unit* u, Unit*) {
         *UnitStatusTurns(u, kStatusCurse) = 2;
         *UnitStatusValue(u, kStatusCurse) = 5;
       },
       {1, 0, 1, 1, 0, 1, 1, 0}},
      {"a skill and an item", [](Unit* u, Unit*) { u->skills[3] = 1001, u->items[2] = 5; }, {0, 0, 0, 0, 0, 1, 1, 0}},
      {"a skill under status word 108",
       [](Unit* u, Unit*) {
         // This unit does own a skill, yet the skill entry is expected to stay disabled while the
         // status has turns left; the case before it shows the entry enabled by a skill alone.
         u->skills[0] = 1;
         *UnitStatusTurns(u, kStatusDefence) = 3;
       },
       {0, 0, 1, 1, 0, 1, 1, 0}},
      {"asleep: no wait", [](Unit* u, Unit*) { *UnitStatusTurns(u, kStatusSleep) = 1; }, {0, 0, 1, 1, 1, 1, 1, 0}},
      {"moved this turn: restart allowed", [](Unit*, Unit*) { gScriptScene.V[253] = 1; }, {0, 0, 1, 1, 0, 1, 0, 0}},
      {"full gauge and an own special",
       [](Unit* u, Unit*) { u->gauge = 1000, u->special[2] = 2005; },
       {0, 0, 1, 1, 0, 0, 1, 0}},
      {"full gauge, a joint attack, straight next to the leader",
       [](Unit* u, Unit*) { u->gauge = 1000, u->special[0] = 3, u->cellX = 3, u->cellZ = 2; },
       {0, 0, 1, 1, 0, 0, 1, 0}},
      {"full gauge, a joint attack, diagonally next to the leader",
       [](Unit* u, Unit*) { u->gauge = 1000, u->special[0] = 3, u->cellX = 3, u->cellZ = 3; },
       {0, 0, 1, 1, 0, 1, 1, 0}},
      {"the leader's gauge counts for nothing once it is down",
       [](Unit* u, Unit* leader) { u->gauge = 1000, u->special[0] = 3, u->cellX = 3, u->cellZ = 2, leader->hp = 0; },
       {0, 0, 1, 1, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the count back to 1 makes the next two members take slots 1 and 2 again. V[253] has
    // to be cleared as well, because the case that allows a restart sets it and the following
    // cases expect restart disabled.
    gUnits.count = 1;
    gScriptScene.V[253] = 0;
    // The leader stands at 2,2 and the acting unit at 5,5, so they are not neighbours unless a
    // case moves the unit. Cell 3,2 differs on one axis and permits the joint attack; 3,3 differs
    // on both and does not.
    Unit* leader = Member(2, 2);
    leader->typeRow = 1;
    Unit* u = Member(5, 5);
    gCurrentUnit = u->index;
    c.prepare(u, leader);
    EXPECT_EQ(Disabled(u), c.disabled);
  }
}

// The flags are a bit set: 1 has only the cover bit, 3 adds bit 1 and 5 adds bit 2. The special
// entry is enabled just for the living member whose flags are exactly the cover bit.
TEST_F(CommandMenu, TheLeadersSpecialIsCoverWhileSomeoneCanBeCovered) {
  struct Case {
    const char* name;
    int32_t flags, hp;
    int32_t specialDisabled;
  };
  const Case cases[] = {
      {"a member who may be covered", 1, 30, 0},     {"a member already covered (bit 1)", 3, 30, 1},
      {"a member covered before (bit 2)", 5, 30, 1}, {"a fallen member", 1, 0, 1},
      {"a member without the cover bit", 0, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gUnits.count = 1;
    Unit* leader = Member(2, 2);
    leader->typeRow = 1;
    Unit* m = Member(4, 4);
    m->flags = c.flags, m->hp = c.hp;
    // The leader is the acting unit here, so the flags under test belong to the other member and
    // not to the unit whose menu is asked for.
    gCurrentUnit = leader->index;
    EXPECT_EQ(Disabled(leader)[kActionSpecial], c.specialDisabled);
  }
}

// The statuses add up step by step: AP 5 plus the own cell is 6, a blessing of 2 makes 8, and a
// curse of 3 brings it to 5. A result of 1 would mean the own cell only, which is why the menu
// disables move there.
TEST_F(CommandMenu, MoveRangeCountsTheOwnCellBlessingAndCurse) {
  gUnits.count = 1;
  Unit* u = Member(1, 1);
  EXPECT_EQ(MoveRange(u), 6);
  *UnitStatusTurns(u, kStatusBlessing) = 2, *UnitStatusValue(u, kStatusBlessing) = 2;
  EXPECT_EQ(MoveRange(u), 8);
  *UnitStatusTurns(u, kStatusCurse) = 2, *UnitStatusValue(u, kStatusCurse) = 3;
  EXPECT_EQ(MoveRange(u), 5);
  // Being immobile overrides the sum altogether: the result is 0, without even the own cell.
  u->immobile = 1;
  EXPECT_EQ(MoveRange(u), 0);
}

TEST_F(CommandMenu, WindowsStayOffThePanelsAndNeverAboveY80) {
  struct Case {
    int32_t mouseX, mouseY, w, h;
    int32_t x, y;
  };
  // The plain offset is applied first and the limits afterwards. For the mouse at 790,590 the
  // offset gives 738,576; the right edge pulls x back to 800 - 104 = 696 and the party bar lifts y
  // to 464 - 88 = 376.
  const Case cases[] = {
      {400, 300, 104, 88, 348, 286},   // free space: mouse + (-52, -14)
      {60, 40, 208, 252, 8, 84},       // over the round panel: pushed below it
      {700, 100, 208, 252, 592, 196},  // under the radar, pushed onto the screen and below the radar
      {400, 500, 208, 252, 348, 212},  // over the party bar: lifted above it
      {400, 60, 104, 88, 348, 80},     // high up: at least y 80
      {790, 590, 104, 88, 696, 376},   // the corner: on the screen, then above the party bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY << " " << c.w << "x" << c.h);
    gMouse.x = c.mouseX, gMouse.y = c.mouseY;
    int32_t x, y;
    PlaceMenu(&x, &y, -52, -14, c.w, c.h);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(CommandMenu, TheOpenedMenuIsPlacedOnceAndDisablesItsEntries) {
  gUnits.count = 1;
  Unit* u = Member(2, 2);
  u->ap = 3;
  gCurrentUnit = u->index;
  // A position of 0,0 stands for a menu not placed yet, so the next opening takes the mouse
  // position. Any test that needs a fresh placement has to reset both values.
  gMenuX = gMenuY = 0;
  gSimSnapshotDirty = 0;
  gMouse.x = 300, gMouse.y = 300;
  ASSERT_TRUE(OpenActionList());
  EXPECT_EQ(gCommandState, kCommandMenu);
  // 300 - 52 = 248. The y of 286 would reach into the party bar, so it becomes 212, as for the 252
  // high window in the placement table.
  EXPECT_EQ(gMenuX, 248);
  EXPECT_EQ(gMenuY, 212);  // lifted above the party bar
  EXPECT_EQ(gSimSnapshotDirty, 1u);
  // AP 3 of 5 means the turn has begun, so waiting is no longer offered while moving still is.
  EXPECT_EQ(gActionMenuButtons[kActionWait].disabled, 1);
  EXPECT_EQ(gActionMenuButtons[kActionMove].disabled, 0);
  gMouse.x = 600, gMouse.y = 100;
  ASSERT_TRUE(OpenActionList());
  EXPECT_EQ(gMenuX, 248) << "the menu keeps its place for the battle";

  u->side = kSideEnemy;
  ASSERT_TRUE(OpenActionList());
  EXPECT_EQ(gCommandState, kCommandNone) << "a unit the player does not command goes to the computer";
}

// The turn puts the camera on the unit, so it stands mid-screen, where a menu first placed by a
// pointer at rest there would hide it and its gauge; a menu placed elsewhere keeps its place.
TEST_F(CommandMenu, TheMenuNeverHidesTheUnitWhoseTurnItIs) {
  struct Case {
    const char* name;
    int32_t mouseX, mouseY;
    float distance;
  };
  const Case cases[] = {
      {"placed over the unit", 400, 300, 50.0f},
      {"placed over the unit, zoomed in", 400, 300, 20.0f},
      {"placed over the unit, zoomed out", 420, 320, 90.0f},
      {"placed beside the unit", 100, 300, 50.0f},
  };
  gUnits.count = 1;
  Unit* u = Member(2, 2);
  u->position[0] = 2.5f, u->position[2] = 2.5f;
  gCurrentUnit = gFocusUnit = u->index;
  // 600 * 0.01875 gives a field of view of 11.25 degrees, and the last factor turns degrees into
  // radians. The narrow angle is why the unit's box on screen depends so much on the camera
  // distance.
  CameraSetPerspective(&gSimCamera, 600 * 0.01875f * 0.017453292f, 4.0f / 3.0f, 1.0f, 1000.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CameraReset());
    // The distance is set between the reset and the move so that the unit's box is measured at
    // this case's zoom.
    gCameraDistance = c.distance;
    ASSERT_TRUE(CameraMoveTo(u->position[0], u->position[1], u->position[2]));
    int32_t box[4];
    ASSERT_TRUE(UnitScreenBox(u, box));
    EXPECT_LT(box[0], 400);
    EXPECT_GT(box[2], 400) << "the camera shows the unit mid-screen";
    gMouse.x = c.mouseX, gMouse.y = c.mouseY;
    int32_t placedX, placedY;
    // Records where the pointer alone would put the menu, before the real opening, so that the two
    // can be compared below.
    PlaceMenu(&placedX, &placedY, -52, -14, kMenuAreaWidth, kMenuAreaHeight);
    gMenuX = gMenuY = 0;
    ASSERT_TRUE(OpenActionList());
    // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
    // menu whose edge merely touches the unit's box does not count as hiding it.
    const bool hides = gMenuX < box[2] && gMenuX + kMenuAreaWidth > box[0] && gMenuY < box[3] &&
                       gMenuY + kMenuAreaHeight > box[1];
    EXPECT_FALSE(hides) << "menu at " << gMenuX << "," << gMenuY << ", unit in " << box[0] << "," << box[1] << " - "
                        << box[2] << "," << box[3];
    // Applies only when the pointer's placement already ends left of the unit. In the other cases
    // the menu has to move, so just the screen and panel limits are checked.
    if (placedX + kMenuAreaWidth <= box[0]) {
      EXPECT_EQ(gMenuX, placedX) << "a menu off the unit stays where it was put";
    }
    EXPECT_GE(gMenuY, 80);
    EXPECT_LE(gMenuX + kMenuAreaWidth, 800);
    EXPECT_LE(gMenuY + kMenuAreaHeight, 464) << "above the party bar";
  }
  // The camera is a global, so the perspective and position set here must not reach later tests.
  gSimCamera = SimCamera();
}

TEST_F(CommandMenu, EveryWindowFindsTheButtonUnderTheMouse) {
  gUnits.count = 1;
  Unit* u = Member(2, 2);
  u->gauge = 1000, u->special[2] = 5;  // the own special attack may be chosen
  gCurrentUnit = u->index;
  gMenuX = 100, gMenuY = 100;
  struct Case {
    const char* name;
    void (*open)();
    ButtonGroup* group;
    int32_t x, y, button;
  };
  // None of these lambdas captures anything, which is what lets them convert to the plain function
  // pointer in the table; the menu origin is read from the globals at the time of the call.
  auto action = [] { ButtonGroupInit(&gActionMenu, gActionMenuButtons, kActionEntries, gMenuX, gMenuY); };
  auto system = [] { ButtonGroupInit(&gBattleMenu, gBattleMenuButtons, kBattleMenuButtons, 276, 116); };
  auto status = [] { ButtonGroupInit(&gStatusMenu, gStatusButtons, kStatusButtons, 176, 161); };
  auto confirm = [] { ButtonGroupInit(&gConfirmMenu, gConfirmMenuButtons, 2, 300, 200); };
  auto skills = [] { ButtonGroupInit(&gSkillMenu, gSkillButtons, 8, 100, 100); };
  auto items = [] { ButtonGroupInit(&gItemMenu, gItemButtons, 3, 100, 100); };
  auto cover = [] { ButtonGroupInit(&gCoverMenu, gCoverButtons, 7, 49, 173); };
  auto leader = [] { SpecialMenuInit(kSpecialLeader); };
  auto member = [] { SpecialMenuInit(kSpecialMember); };
  // Points are chosen at the edges. Command entries are 104 by 28 from 100,100, so attack ends at
  // 203,155, x 204 is already outside, and eight entries end before y 100 + 8 * 28 = 324. Entry 5
  // starts at y 240, which is where the special submenu lines up.
  const Case cases[] = {
      {"command menu: move", action, &gActionMenu, 100, 100, kActionMove},
      {"command menu: last pixel of attack", action, &gActionMenu, 203, 155, kActionAttack},
      {"command menu: end", action, &gActionMenu, 150, 300, kActionEnd},
      {"command menu: right of it", action, &gActionMenu, 204, 110, -1},
      {"command menu: below it", action, &gActionMenu, 150, 324, -1},
      {"special submenu, leader: cover beside entry 5", leader, &gSpecialMenu, 210, 245, 1},
      {"special submenu, leader: nothing below cover", leader, &gSpecialMenu, 210, 270, -1},
      {"special submenu, member: own special", member, &gSpecialMenu, 210, 245, 1},
      {"special submenu, member: button 0 covers entry 5", member, &gSpecialMenu, 150, 245, 0},
      {"system menu: back to title", system, &gBattleMenu, 328, 149, kMenuTitle},
      {"system menu: close", system, &gBattleMenu, 400, 440, kMenuClose},
      {"system menu: the gap between buttons", system, &gBattleMenu, 330, 199, -1},
      {"status window: previous", status, &gStatusMenu, 200, 220, kStatusPrevious},
      {"status window: next", status, &gStatusMenu, 310, 235, kStatusNext},
      {"status window: page 3", status, &gStatusMenu, 400, 325, kStatusPage1 + 2},
      {"status window: close", status, &gStatusMenu, 504, 401, kStatusClose},
      {"confirmation: yes under the cost panel", confirm, &gConfirmMenu, 350, 232, 0},
      {"confirmation: the cost panel is no button", confirm, &gConfirmMenu, 350, 220, -1},
      {"confirmation: no", confirm, &gConfirmMenu, 350, 287, 1},
      {"skill window: page 2", skills, &gSkillMenu, 171, 130, 1},
      {"skill window: row 1", skills, &gSkillMenu, 108, 156, 3},
      {"skill window: row 5", skills, &gSkillMenu, 291, 295, 7},
      {"item window: item 2", items, &gItemMenu, 106, 143, 1},
      {"item window: between items 2 and 3", items, &gItemMenu, 106, 160, -1},
      {"cover window: member 4", cover, &gCoverMenu, 470, 240, 3},
      {"cover window: confirm", cover, &gCoverMenu, 330, 390, 5},
      {"cover window: close", cover, &gCoverMenu, 410, 390, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Initialising comes before the query in each case, since several cases share a group and the
    // leader and member submenus lay out the same one differently.
    c.open();
    EXPECT_EQ(Under(c.group, c.x, c.y), c.button);
  }
}

// Pointing at a unit shows its movement range, but not through the menu that lies over it.
TEST_F(CommandMenu, PointingAtAUnitThroughTheMenuShowsNoRange) {
  gUnits.count = 1;
  Unit* u = Member(2, 2);
  gCurrentUnit = u->index;
  Unit* enemy = AddUnit(kSideEnemy, 5, 5);
  enemy->ap = enemy->apMax = 3;
  // A nonzero position counts as placed, so opening the menu does not move it to the mouse.
  gMenuX = 100, gMenuY = 100;
  ASSERT_TRUE(OpenActionList());
  gMapCursor.visible = 1, gMapCursor.cellX = 5, gMapCursor.cellZ = 5;
  // Counts the marked cells over the whole 8 by 8 map; zero means that no range is shown at all.
  auto marked = [] {
    int32_t n = 0;
    for (int32_t z = 0; z < 8; ++z)
      for (int32_t x = 0; x < 8; ++x) n += OverlayMarkAt(x, z) != 0;
    return n;
  };
  struct Case {
    // The map cursor stays on the enemy's cell in both cases and only the mouse moves. 150,140
    // lies in the attack entry, rows 128 to 155, while x 400 is well right of the menu's edge at
    // 204.
    const char* name;
    int32_t x, y;
    bool shown;
  } const cases[] = {{"the mouse on the menu's attack entry", 150, 140, false}, {"beside the menu", 400, 140, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gMouse.x = c.x, gMouse.y = c.y;
    ASSERT_TRUE(ActionMenuStep());
    EXPECT_EQ(marked() > 0, c.shown);
  }
  gMapCursor.visible = 0;
}

TEST_F(CommandMenu, TheMessageBoxesSitCentredWithTheirButtons) {
  WriteLooseFile("SYSTEM/YES_NO_OK.tga", qktest::Picture(512, 512, 0x204060, 1));
  // A first argument of 1 opens the box with its text; 0 advances the open box by one step and
  // returns true once it is answered.
  ASSERT_TRUE(YesNoBox(1, "一行目\n二行目"));
  EXPECT_EQ(gYesNoBox.x, 196);
  EXPECT_EQ(gYesNoBox.y, 219);
  EXPECT_EQ(Under(&gYesNoBox, 196 + 63, 219 + 117), 0);
  EXPECT_EQ(Under(&gYesNoBox, 196 + 230 + 111, 219 + 117 + 31), 1);
  gMouse = {};
  // An answer takes two steps: the press over the button leaves the box open, and the release over
  // the same button decides it. The answer is the button's index, 0 for the left one.
  gMouse.x = 196 + 70, gMouse.y = 219 + 120, gMouse.leftPressed = gMouse.leftDown = 1;
  EXPECT_FALSE(YesNoBox(0, nullptr));
  gMouse.leftPressed = gMouse.leftDown = 0, gMouse.leftReleased = 1;
  ASSERT_TRUE(YesNoBox(0, nullptr));
  EXPECT_EQ(gBoxAnswer, 0);

  ASSERT_TRUE(OkBox(1, "了解"));
  gMouse = {};
  // The pointer is parked away from the button so that only the right click can close the box.
  gMouse.x = 10, gMouse.y = 10;
  EXPECT_FALSE(OkBox(0, nullptr));
  gRightClick = 1;
  EXPECT_TRUE(OkBox(0, nullptr)) << "a right click dismisses it";
}

TEST_F(CommandMenu, MenuCancelledTakesTheCloseButtonEscapeOrARightClickOnce) {
  ButtonGroupInit(&gBattleMenu, gBattleMenuButtons, kBattleMenuButtons, 276, 116);
  gMouse = {};
  EXPECT_FALSE(MenuCancelled(&gBattleMenu, kMenuClose));
  // Both fields have to agree: a decided result counts as cancelling only if the decided button is
  // the one passed as the close button.
  gBattleMenu.result = kButtonDecided, gBattleMenu.decided = kMenuClose;
  EXPECT_TRUE(MenuCancelled(&gBattleMenu, kMenuClose));
  gBattleMenu.decided = kMenuConfig;
  EXPECT_FALSE(MenuCancelled(&gBattleMenu, kMenuClose));
  // Without this the earlier decision would still be in the group, and the checks that follow are
  // meant to depend on the key and the right click alone.
  gBattleMenu.result = kButtonNothing;
  KeySetState(kVkEscape, kKeyReleased);
  EXPECT_TRUE(MenuCancelled(&gBattleMenu, kMenuClose));
  EXPECT_FALSE(MenuCancelled(&gBattleMenu, kMenuClose)) << "the release is used up";
  gRightClick = 1;
  // With -1 no button serves as close, yet the right click still cancels, and it is cleared so
  // that another window can't react to the same click.
  EXPECT_TRUE(MenuCancelled(&gBattleMenu, -1));
  EXPECT_EQ(gRightClick, 0u);
  gMouse.rightReleased = 1;  // a drag that turned the camera is no click
  EXPECT_FALSE(MenuCancelled(&gBattleMenu, -1));
}

TEST_F(CommandMenu, TheStatusWindowStepsThroughThePartyInUse) {
  gUnits.count = 1;
  for (int32_t i = 0; i < 6; ++i) Member(i, 0);
  // An index of 0 marks a slot as unused. Stepping forward from 1 therefore skips 2 and 3 and
  // lands on 4, and stepping back from 4 lands on 1.
  gUnits.data[2].index = gUnits.data[3].index = 0;
  EXPECT_EQ(StatusCycleSlot(1, 1), 4);
  EXPECT_EQ(StatusCycleSlot(4, -1), 1);
  EXPECT_EQ(StatusCycleSlot(1, -1), 6) << "wraps";
  EXPECT_EQ(StatusCycleSlot(6, 1), 1);
  // With every other slot empty the search has to come back to its start instead of running on
  // without end.
  for (int32_t s = 2; s <= 6; ++s) gUnits.data[s].index = 0;
  EXPECT_EQ(StatusCycleSlot(1, 1), 1) << "alone: stays";
}

TEST_F(CommandMenu, TheSystemMenuOpensWithEscapeAndItsLoadNeedsASave) {
  WriteLooseFile("SYSTEM/SIMULATION_MENU_PART.tga", qktest::Picture(1024, 1024, 0x303030, 1));
  // The save count is shared with other code, so it is kept here and put back at the end.
  const int32_t saved = gUsedSlotCount;
  gUsedSlotCount = 0;
  KeySetState(kVkEscape, kKeyReleased);
  int failed = 0;
  EXPECT_TRUE(BattleWindowsStep(&failed));
  EXPECT_FALSE(failed);
  EXPECT_EQ(gSystemMenuOpen, 1u);
  EXPECT_EQ(gSystemMenuState, 1);
  EXPECT_EQ(gBattleMenuButtons[kMenuLoad].disabled, 1);
  // The release that opened it does not close it.
  EXPECT_TRUE(BattleWindowsStep(&failed));
  EXPECT_EQ(gSystemMenuOpen, 1u);
  KeySetState(kVkEscape, kKeyReleased);
  EXPECT_TRUE(BattleWindowsStep(&failed));
  EXPECT_EQ(gSystemMenuOpen, 0u) << "the next release closes it";
  gUsedSlotCount = 2;
  // Passing 1 sets the menu up again, which is when the load entry is checked against the number
  // of saves; changing the count alone would leave the old flag.
  ASSERT_TRUE(BattleMenuStep(1));
  EXPECT_EQ(gBattleMenuButtons[kMenuLoad].disabled, 0);
  // Closes the menu by hand, since the setup call is not followed by a cancel and the open flag
  // would carry over into the next test.
  gSystemMenuOpen = 0;
  gUsedSlotCount = saved;
}

}  // namespace

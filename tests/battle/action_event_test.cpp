// The animation events of attacks and skills: where a hit lands, where a projectile leaves and whom
// it strikes, and attacks that find nothing to hit.
#include "battle/action_event.h"

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/effect_instance.h"
#include "battle/range_overlay.h"
#include "battle/skill_rules.h"
#include "battle/unit_action.h"
#include "battle/unit_status.h"
#include "rules_fixture.h"

namespace {

struct ActionEvents : RulesFixture {
  Unit* attacker = nullptr;
  Unit* target = nullptr;
  void SetUp() override {
    RulesFixture::SetUp();
    MakeMap(6, 3);
    while (gUnits.count < 10) AddUnit(kSideEnemy, 0, 0)->index = 0;
    attacker = Fighter(kSideEnemy, 1, 1);
    target = Fighter(kSidePlayer, 2, 1);
    target->hp = 500;
    const CellPoint cell = {2, 1};
    UnitSetAction(attacker, kUnitActionAttack, &cell);
    gActionRunning = 1;
  }
  static int HasEffect(int32_t code) {
    for (int32_t i = 0; i < gEffects.count; i++)
      if (gEffects.data[i].group * 1000 + gEffects.data[i].number == code) return 1;
    return 0;
  }
};

TEST_F(ActionEvents, ARangedAttackFliesItsProjectileAndHitsOnArrivalWhoStandsThere) {
  attacker->targetShape = 4, attacker->projectile = 0;
  ASSERT_TRUE(UnitActionEvent(attacker));
  EXPECT_EQ(attacker->projectile, 6031);
  ASSERT_TRUE(HasEffect(6031));
  EXPECT_EQ(EffectWord(gEffects.data[0], 33), 1) << "its arrival applies the damage";
  EXPECT_EQ(gEffects.data[0].targetCell[0], 2);
  EXPECT_EQ(target->action, kUnitActionStand) << "no hit yet";
  // A fallen unit in a later slot lies on the same cell: the arrow strikes the one standing. (These
  // fighters' blows take no HP; being struck shows in a waiting computer unit waking up.)
  Unit* fallen = Fighter(kSidePlayer, 2, 1);
  fallen->action = kUnitActionDown;
  target->aiMode = fallen->aiMode = 1;
  for (int frame = 0; frame < 100 && HasEffect(6031); ++frame) ASSERT_TRUE(EffectsRun());
  EXPECT_EQ(PopupValues().size(), 1u) << "one blow";
  EXPECT_EQ(target->aiMode, 2);
  EXPECT_EQ(fallen->aiMode, 1);
}

TEST_F(ActionEvents, AnAttackWithoutAHittableTargetEndsAtTheEvent) {
  struct Case {
    const char* name;
    int32_t attackKind;
    int barrier, targetMoved;
  };
  const Case cases[] = {
      {"magic on a barrier", 3, 1, 0},
      {"the target moved away", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gEffects.Free();
    gActionRunning = 1;
    attacker->attackKind = c.attackKind;
    attacker->typeWord76 = 6077;  // the attacker's own effect
    if (c.barrier) { ASSERT_TRUE(UnitStatusSet(nullptr, target, kStatusBarrier, 3, 10, 0)); }
    if (c.targetMoved) UnitSetCell(target, &gMapObject, 4, 1);
    ASSERT_TRUE(UnitActionEvent(attacker));
    EXPECT_EQ(gActionRunning, 0u);
    EXPECT_EQ(target->hp, 500);
    EXPECT_TRUE(HasEffect(6077)) << "the attacker's own effect still plays";
  }
}

TEST_F(ActionEvents, AConfusedAttackerHitsWhoeverStandsThere) {
  Unit* fellow = Fighter(kSideEnemy, 1, 2);
  EXPECT_EQ(AttackTargetAt(attacker, 1, 2), nullptr) << "a friend is no target";
  ASSERT_TRUE(UnitStatusSet(nullptr, attacker, kStatusConfusion, 3, 0, 0));
  EXPECT_EQ(AttackTargetAt(attacker, 1, 2), fellow);
  fellow->action = kUnitActionDown;
  EXPECT_EQ(AttackTargetAt(attacker, 1, 2), nullptr) << "nor a fallen one";
}

TEST_F(ActionEvents, ASkillWithoutFlightActsAtOnceOrAfterItsFirstPart) {
  target->hp = 50;
  OverlayReset(6, 3);
  const int32_t heal = AddSkill({{kSkillKind, 4}, {kSkillArea, 1}}, {{kLevelPower, 10}});
  Unit* healer = Fighter(kSidePlayer, 3, 1);
  healer->skillInUse = heal;
  healer->targetCell[0] = 2, healer->targetCell[1] = 1;
  OverlaySetMark(2, 1, 9);
  healer->action = kUnitActionSkill;
  ASSERT_TRUE(UnitActionEvent(healer));
  EXPECT_EQ(target->hp, 60) << "at the first event";

  // A start motion with a variant: the first event starts it and waits for its first part.
  gSkillTable.data[heal].word[(int)kSkillLevels + kLevelStartEffect] = 1 * 10000 + 1005;
  ASSERT_TRUE(OverlayReset(6, 3));
  OverlaySetMark(2, 1, 9);
  ASSERT_TRUE(UnitActionEvent(healer));
  EXPECT_EQ(target->hp, 60);
  EXPECT_EQ(healer->spriteWord, 1);
  ASSERT_TRUE(UnitActionEvent(healer));
  EXPECT_EQ(target->hp, 60) << "still in its first part";
  healer->spriteWord = 2;  // the first part's effect has ended
  ASSERT_TRUE(UnitActionEvent(healer));
  EXPECT_EQ(target->hp, 70);
}

TEST_F(ActionEvents, ASkillWithNothingToCarryItActsAtItsEventAndItsUserThenStands) {
  target->hp = 50;
  OverlayReset(6, 3);
  Unit* healer = Fighter(kSidePlayer, 3, 1);
  healer->targetCell[0] = 2, healer->targetCell[1] = 1;
  struct Case {
    const char* name;
    int32_t start, flight;
  };
  const Case cases[] = {{"no start effect, no flight", 0, 0},
                        {"a flight code without an effect group", 0, 300001},
                        {"a start effect still playing, no flight", 1001, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    healer->skillInUse = AddSkill({{kSkillKind, 4}, {kSkillArea, 1}, {kSkillWord11, 5}},
                                  {{kLevelPower, 10}, {kLevelStartEffect, c.start}, {kLevelFlight, c.flight}});
    ASSERT_TRUE(OverlayReset(6, 3));
    OverlaySetMark(2, 1, 9);
    UnitSetAction(healer, kUnitActionSkill, nullptr);
    UnitSetAnimation(healer, 5);  // the skill's animation, as the skill's start sets it
    const int32_t hp = target->hp;
    ASSERT_TRUE(UnitActionEvent(healer));
    EXPECT_EQ(target->hp, hp + 10);
    int finished = 0;
    UnitAnimationEnd(healer, &finished);
    EXPECT_EQ(healer->action, kUnitActionStand) << "nothing of the skill is left to act";
  }
}

// A skill whose animation starts in the held skill picture (4) turns to the skill's own animation
// when the first of its user's effects ends: here its shot's picture, which starts again while it
// flies. The shot acts only where it lands, and until then its user does not stand again, however
// often its animation ends: standing would end the action before its hit.
TEST_F(ActionEvents, AShotActsWhereItLandsAndHoldsItsUserUntilThen) {
  OverlayReset(6, 3);
  target->hp = 50;
  struct Case {
    const char* name;
    int32_t kind;
    size_t requests;  // the support skill's picture of its user at the target
  };
  const Case cases[] = {{"attack skill", 1, 0}, {"support skill", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gEffects.Free();
    gUnitDisplayRequests.Free();
    gDamagePopups.count = 0;
    ASSERT_TRUE(OverlayReset(6, 3));
    OverlaySetMark(2, 1, 9);
    attacker->skillInUse = AddSkill({{kSkillKind, c.kind}, {kSkillArea, 1}, {kSkillWord11, 5}, {kSkillSpecial, 6}},
                                    {{kLevelFlight, 3001}, {kLevelChance, 100}, {kLevelTurns, 3}, {kLevelHits, 1}});
    attacker->targetCell[0] = 2, attacker->targetCell[1] = 1;
    UnitSetAction(attacker, kUnitActionSkill, nullptr);
    ASSERT_EQ(attacker->animation, 4);
    ASSERT_TRUE(UnitActionEvent(attacker));
    ASSERT_EQ(gEffects.count, 1);
    EffectInstance& shot = gEffects.data[0];
    ASSERT_EQ(shot.owner, attacker->index);
    shot.flightFrames = 100;
    for (int run = 0; run < 2; ++run) {
      EffectWord(shot, 28) = 1000000;  // its picture ends in the next frame
      ASSERT_TRUE(EffectsRun());
      ASSERT_EQ(gEffects.count, 1) << "a flight runs its picture again";
      EXPECT_EQ(attacker->animation, 5) << "the skill's animation";
      EXPECT_EQ((size_t)gUnitDisplayRequests.count, c.requests);
      EXPECT_TRUE(PopupValues().empty()) << "no hit before it lands";
      int finished = 0;
      UnitAnimationEnd(attacker, &finished);
      EXPECT_EQ(attacker->action, kUnitActionSkill) << "its user waits for it";
    }
    shot.word19 = shot.flightFrames;
    ASSERT_TRUE(EffectsRun());
    EXPECT_FALSE(EffectsStillToAct(attacker->index));
    EXPECT_EQ(PopupValues().size(), c.kind == 1 ? 1u : 0u) << "one blow where it lands";
    if (c.kind == 2) EXPECT_TRUE(UnitStatusActive(target, kStatusSleep)) << "the lullaby where it lands";
    int finished = 0;
    UnitAnimationEnd(attacker, &finished);
    EXPECT_EQ(attacker->action, kUnitActionStand);
  }
}

// A skill whose flight stands an effect (here at the target cell) acts when that effect ends, once,
// whether its user still holds the skill picture (and turns to the skill's animation then) or
// shows the skill's animation already.
TEST_F(ActionEvents, AStandingEffectWithTheRunFlagActsWhenItEnds) {
  target->hp = 50;
  Unit* healer = Fighter(kSidePlayer, 3, 1);
  healer->targetCell[0] = 2, healer->targetCell[1] = 1;
  struct Case {
    const char* name;
    int32_t animation;
  };
  for (const Case& c : {Case{"in the held skill picture", 4}, Case{"in the skill's animation", 5}}) {
    SCOPED_TRACE(c.name);
    gEffects.Free();
    healer->skillInUse = AddSkill({{kSkillKind, 4}, {kSkillArea, 1}, {kSkillWord11, 5}},
                                  {{kLevelPower, 10}, {kLevelFlight, 21 * 100000 + 3001}});
    ASSERT_TRUE(OverlayReset(6, 3));
    OverlaySetMark(2, 1, 9);
    UnitSetAction(healer, kUnitActionSkill, nullptr);
    UnitSetAnimation(healer, c.animation);
    const int32_t hp = target->hp;
    ASSERT_TRUE(UnitActionEvent(healer));
    ASSERT_EQ(gEffects.count, 1);
    EXPECT_EQ(gEffects.data[0].flightFrames, 0) << "it stands";
    EXPECT_EQ(target->hp, hp) << "nothing before it ends";
    EffectWord(gEffects.data[0], 28) = 1000000;  // its picture ends in the next frame
    ASSERT_TRUE(EffectsRun());
    EXPECT_EQ(gEffects.count, 0);
    EXPECT_EQ(target->hp, hp + 10);
    EXPECT_EQ(healer->animation, 5);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(EffectsRun());
    EXPECT_EQ(target->hp, hp + 10) << "once";
  }
}

// A quake throws its foes into the air and puts them down lying; the hit gets them up. When the
// hit lands while the foe is still in the air, nothing is left to get it up once it is down: it
// gets up as it lands instead of lying through its turns.
TEST_F(ActionEvents, AFoeAQuakeThrowsGetsUpOnceItsHitAndItsLandingAreBothOver) {
  struct Case {
    const char* name;
    bool hitInTheAir;
  };
  for (const Case& c : {Case{"hit in the air", true}, Case{"put down before its hit", false}}) {
    SCOPED_TRACE(c.name);
    gEffects.Free();
    ASSERT_TRUE(OverlayReset(6, 3));
    OverlaySetMark(2, 1, 9);
    UnitSetAction(target, kUnitActionStand, nullptr);
    attacker->skillInUse = AddSkill({{kSkillKind, 1}, {kSkillAttackKind, 3}, {kSkillArea, 1}, {kSkillWord11, 5}},
                                    {{kLevelFlight, 26 * 100000 + 2001}, {kLevelChance, 100}, {kLevelHits, 1}});
    attacker->targetCell[0] = 2, attacker->targetCell[1] = 1;
    UnitSetAction(attacker, kUnitActionSkill, nullptr);
    UnitSetAnimation(attacker, 5);
    ASSERT_TRUE(UnitActionEvent(attacker));
    const auto find = [](int32_t code) -> EffectInstance& {
      for (int32_t i = 0; i < gEffects.count; i++)
        if (gEffects.data[i].group * 1000 + gEffects.data[i].number == code) return gEffects.data[i];
      ADD_FAILURE() << "no effect " << code;
      return gEffects.data[0];
    };
    const auto endRing = [&] {
      EffectWord(find(kLiftEffect), 28) = 1000000;  // the quake's ring, whose end runs the skill
      ASSERT_TRUE(EffectsRun());
    };
    const auto land = [&] {
      EffectInstance& lift = find(2001);
      ASSERT_EQ(lift.owner, target->index);
      EffectWord(lift, 21) = 0;  // past its start delay
      EffectWord(lift, 28) = 1000000;
      ASSERT_TRUE(EffectsRun());
    };
    int finished = 0;
    if (c.hitInTheAir) {
      endRing();
      ASSERT_EQ(target->action, kUnitActionDamaged) << "the hit";
      UnitAnimationEnd(target, &finished);
      land();
    } else {
      land();
      EXPECT_EQ(target->animation, 8) << "lying until its hit";
      endRing();
    }
    EXPECT_EQ(target->action, kUnitActionDamaged);
    EXPECT_EQ(target->animation, 6) << "getting up";
    UnitAnimationEnd(target, &finished);
    EXPECT_EQ(target->action, kUnitActionStand);
    EXPECT_EQ(target->animation, 0) << "standing";
  }
}

// An area burst that arrives when the effect list is full: the shards it adds grow the list, which
// moves the burst's own record; every shard still belongs to the burst's owner and flies to one of
// the cells marked, and the last of them runs the skill.
TEST_F(ActionEvents, AnAreaBurstOnAFullEffectListSendsEveryShardForItsOwner) {
  if (!gEffects.data) ASSERT_TRUE(gEffects.Reserve(10, 10));
  const CellPoint at = {1, 1};
  while (gEffects.count < gEffects.capacity - 1) ASSERT_TRUE(EffectAdd(6, 9, &at, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0));
  ASSERT_TRUE(EffectAdd(6, 9, &at, 1.0f, attacker->index, 0, nullptr, 0, 0, 0, 0, 0));
  EffectInstance* burst = &gEffects.data[gEffects.count - 1];
  burst->words34[25] = 1;
  ASSERT_EQ(gEffects.count, gEffects.capacity) << "the next effect grows the list";
  const int32_t before = gEffects.count;
  ASSERT_TRUE(OverlayReset(gMapObject.width, gMapObject.height));
  const CellPoint marked[] = {{0, 0}, {3, 1}, {5, 2}};
  for (const CellPoint& c : marked) OverlaySetMark(c.x, c.z, 1);
  ASSERT_TRUE(AreaBurst(burst));
  ASSERT_EQ(gEffects.count, before + 3);
  for (int32_t i = 0; i < 3; ++i) {
    EffectInstance shard = gEffects.data[before + i];
    EXPECT_EQ(shard.group * 1000 + shard.number, kBurstShardEffect) << i;
    EXPECT_EQ(shard.owner, attacker->index) << i;
    EXPECT_EQ(shard.targetCell[0], marked[i].x) << i;
    EXPECT_EQ(shard.targetCell[1], marked[i].z) << i;
    EXPECT_EQ(shard.flightFrames, 5) << i;
    EXPECT_EQ(EffectWord(shard, 33), i == 2 ? 1 : 0) << i;
    EXPECT_EQ(OverlayMarkAt(marked[i].x, marked[i].z), 9) << "a target";
  }
}

// The same standing effect, its user still in the held skill picture, at the end of a full effect
// list: its end starts the skill's second motion, whose effect grows the list and so moves the
// record that ended. The skill still acts once, and the motion's effect plays.
TEST_F(ActionEvents, AStandingEffectWhoseEndGrowsTheEffectListActsOnce) {
  target->hp = 50;
  Unit* healer = Fighter(kSidePlayer, 3, 1);
  healer->targetCell[0] = 2, healer->targetCell[1] = 1;
  const std::initializer_list<std::pair<int, int32_t>> words = {{kSkillKind, 4}, {kSkillArea, 1}, {kSkillWord11, 5}};
  healer->skillInUse = AddSkill(words, {{kLevelPower, 10}, {kLevelFlight, 21 * 100000 + 3001}});
  // The same skill with an effect in its second motion, taken once the standing effect is laid.
  const int32_t withMotion = AddSkill(words, {{kLevelPower, 10}, {kLevelStartEffect, 2 * 10000 + 6009},
                                              {kLevelFlight, 21 * 100000 + 3001}});
  ASSERT_TRUE(OverlayReset(6, 3));
  OverlaySetMark(2, 1, 9);
  UnitSetAction(healer, kUnitActionSkill, nullptr);
  UnitSetAnimation(healer, 4);
  if (!gEffects.data) ASSERT_TRUE(gEffects.Reserve(10, 10));
  const CellPoint at = {0, 0};
  while (gEffects.count < gEffects.capacity - 1) {
    ASSERT_TRUE(EffectAdd(6, 9, &at, 1.0f, 0, 0, nullptr, 0, 0, 0, 0, 0));
    EffectLast()->alive = 0;
  }
  const int32_t hp = target->hp;
  ASSERT_TRUE(UnitActionEvent(healer));
  ASSERT_EQ(gEffects.count, gEffects.capacity) << "the motion's effect grows the list";
  healer->skillInUse = withMotion;
  EffectWord(*EffectLast(), 28) = 1000000;  // its picture ends in the next frame
  ASSERT_TRUE(EffectsRun());
  EXPECT_EQ(target->hp, hp + 10);
  EXPECT_EQ(healer->animation, 5);
  ASSERT_EQ(gEffects.count, 1) << "only the motion's effect is left";
  EXPECT_EQ(gEffects.data[0].group * 1000 + gEffects.data[0].number, 6009);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(EffectsRun());
  EXPECT_EQ(target->hp, hp + 10) << "once";
}

}  // namespace

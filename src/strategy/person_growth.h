// How a person grows: levels from "ExpData.dat", stat and skill raising, skill learning from
// "PsSkill.dat", and the battle results moved into the persons after a battle.
#pragma once
#include <cstdint>

// The need of the next level (ExpData record level + 1, the person's entry); 0 when not there.
int32_t GetNextExp(int32_t person);
// Pays the needs the gathered EXP covers, adding the gains of each record after the one paid;
// returns the new level.
int32_t LevelUpPerson(int32_t person);
// Status screen: one point into stat 0..3 (a base rise every StLimit step), one into a skill slot
// (a level every cost of its next level). 0 when refused; nothing is spent then.
int RaiseStat(int32_t person, int32_t stat);
int RaiseSkill(int32_t person, int32_t slot);
// The first PsSkill row whose skill for the person is one the person does not have; -1 when none.
int32_t FindLearnableSkill(int32_t person);
// The skill into the first empty slot; 0 when the person has it, has no empty slot or the id is 0.
int LearnSkill(int32_t person, int32_t id);
// Learns the skill of FindLearnableSkill when the person's level reaches its required level.
int CheckSkillLearn(int32_t person);

// Result screen: the battle results into the persons of the sortie, the gained items into the
// possession counts, the battle's money into the purse.
void SetBattleExp();
// Screen slot 24: the person's figures into F[200..222]. Returns 1.
int ExportPersonStatus(int32_t person);
// Name of pose 0..5 of a Pose.dat row (40 bytes); null when out of range.
const char* GetPoseName(int32_t row, int32_t pose);

// A file the game's scripts or battle tables name, as the program looks it up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NamedFile {
  std::string where;    // the script or table that names it
  std::string archive;  // the archive of Pack ("SOUND"), kEffectModel, or empty for a file of the game folder
  std::string entry;    // the entry name, the effect code ("2001"), or the game path below the game folder
};

// The files the scenario script text (plain Shift-JIS) names; where is the script's name.
void ScriptNamedFiles(const std::string& where, const std::string& text, std::vector<NamedFile>& named);

// The sounds and voices the battle tables name, loaded from the open SIMULATION archive with the
// battle's own table readers. False when a table cannot be read.
bool TableNamedFiles(std::vector<NamedFile>& named, std::string& error);

// The battle's effect model; a NamedFile of it names an effect code that must have an entry there.
extern const char kEffectModel[];

// The effect codes the battle tables name (loaded as for TableNamedFiles).
void TableNamedEffects(std::vector<NamedFile>& named);
// The effect codes the weapons of the game folder's WeaponBase.dat carry (their attacks' effects
// and projectiles) and those of the skills its consumables cast (with the skill table loaded).
// False when the table cannot be read.
bool WeaponNamedEffects(std::vector<NamedFile>& named, std::string& error);

// True when the effect model of the game folder has an entry with a used layer for the code.
bool EffectModelHolds(int32_t code);

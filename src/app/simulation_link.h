// Fills the scenario layer's entry table of the battle's start-up and suspended battle.
#pragma once

void RegisterSimulationEntries();

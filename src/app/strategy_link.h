// Fills the scenario layer's entry table of the strategy tables.
#pragma once

void RegisterStrategyEntries();

// Fills the scenario layer's entry tables of the strategy part: its tables and the "FUNCTION" screens.
#pragma once

void RegisterStrategyEntries();

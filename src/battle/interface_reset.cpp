/*
 * Sets the interface and sequence globals, which other battle code shares, to their idle values in
 * one call; damage popups and effects go through their own clear functions.
 */
#include "battle/interface_reset.h"

#include "battle/battle_frame.h"
#include "battle/battle_menu.h"
#include "battle/battle_setup.h"
#include "battle/command_menu.h"
#include "battle/damage.h"
#include "battle/sim_draw.h"
#include "battle/sim_events.h"
#include "battle/sim_state.h"

void ResetBattleInterface() {
  gSystemMenuOpen = 0;
  gSystemMenuState = 0;
  gStatusWindowOpen = 0;
  gMenuHidden = 0;
  gSpecialMenuOpen = 0;
  gTurnBusy = 0;
  gActionRunning = 0;
  gSimEventsHeld = 0;
  gAiState = 0;
  gSpecialInProgress = 0;
  gSpecialSequence = 0;
  for (int32_t& counter : gSpecialCounters) counter = 0;
  gCutinRunning = 0;
  ClearDamagePopups();
  ClearBattleEffects();
  gScreenFlash = 0;
  gScreenFlashLevel = 0.0f;
  gDragStarted = gDragMoving = 0;
  gRightClick = 0;
  // Idle is -1 here, unlike the zeros above.
  gHoverItem = -1;
}

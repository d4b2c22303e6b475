// The pump's side of the single-instance lock.
#pragma once

// Takes every raise request waiting on the locks this process holds. 1 when there was at least one.
int SingleInstanceTakeRaiseRequests();

// A named lock that marks a running program, so that a second copy can step aside.
//
// The lock is a file "<name>.lock" in $XDG_RUNTIME_DIR (the settings folder when that is unset),
// held with flock for the life of the process. Beside it the holder listens on "<name>.sock" for raise
// requests, which WindowPumpMessages answers by restoring and raising the window. Names are ASCII;
// other characters are replaced by '_'.
#pragma once

// Takes the lock. 1 when this process now holds it (or the lock could not be set up at all, so that
// the program still runs), 0 when another process holds it. Taking a name already held by this
// process gives 1.
int SingleInstanceAcquire(const char* name);
// 1 when some process, this one included, holds the lock.
int SingleInstanceProbe(const char* name);
// Asks the holder to restore and raise its window. 1 when the request was handed over.
int SingleInstanceRequestRaise(const char* name);
// Gives the lock up at the program's clean end: its files are removed (the lock file while it is
// still held, so that a copy starting meanwhile makes a new one) and the lock is let go. Nothing
// for a name this process does not hold.
void SingleInstanceRelease(const char* name);

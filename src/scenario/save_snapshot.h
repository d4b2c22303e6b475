// The moment a save records: taken when the scene player is left for a system screen, at each scene
// start and when the script loads another script file, so that the save screen saves the moment
// before the system menu opened.
#pragma once

// While a game is in progress (gSystemMenuEnabled): keeps a 24-bit copy of gWorkScreen for the
// thumbnail and rebuilds gSaveRecord: the script state, valid = 1, the local date and time, the
// place words and the party flags.
void TakeSaveSnapshot();

// The kept screen copy shrunk to 100 x 75 into gThumbnailScreen: each pixel the average of an 8 x 8
// block, per colour channel.
void ThumbnailFromScreen();

// The thumbnail of gSaveRecord: the CG of layer 1 or 2 from the THUMBNAIL archive or the loose
// folder "<game>\Data\Graphic\Thumbnail", else the shrunk screen copy.
void FillSaveThumbnail();

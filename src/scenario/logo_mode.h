// Game mode 0, the logo: shown once after start-up while the rest of the program's data loads, then
// it hands over to the title.
#pragma once

// Passes the logo waits with the picture on the screen, and with the white screen after it.
constexpr int kLogoShowPasses = 60;
constexpr int kLogoWhitePasses = 5;

// init 1 only selects mode 0. init 0 runs the logo to its end in a frame loop of its own (pumping
// through AppFrameStep): the logo fades in with its voice, the strategy tables, the battle's start-up,
// the system graphics and the interface sounds load, the logo waits, fades to white, waits, and the
// title is entered with Caps Lock switched off. Ctrl, Shift or a left click cuts each wait short.
// 0 after a failure (reported "スタート画面でエラーが発生しました。"), which ends the program; a
// window closed meanwhile ends the logo with 1 and no box.
int LogoMode(int init);
// What the logo loads while it shows: the strategy tables, the battle's start-up, the system
// graphics and the interface sounds. 1 on success. (The start-script test hook loads them this way.)
int LogoLoadGameData();

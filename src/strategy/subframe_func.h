// The strategy screens' dispatcher: the script's "FUNCTION" command calls SubFrameFunc every frame
// with a screen number until it reports that the screen has finished.
//
// Registering a screen: put its step function on its slot's line of gSubFrameTable in
// subframe_screen_table.cpp, and its release function (if it keeps resources) in
// kSubFrameScreenReleases there. Slots nobody fills stay SubFrameNoScreen.
#pragma once
#include <cstdint>

// A screen step: a1 and a2 are the command's first two integers after the screen number. 0 while
// the screen runs, 1 once it has finished.
using SubFrameScreenFunc = int (*)(int32_t a1, int32_t a2);
using SubFrameReleaseFunc = void (*)();

constexpr int kSubFrameSlotCount = 28;

enum SubFrameSlot : int {
  kSlotCity = 0,           // CityFunc(fadeIn, fadeOut)
  kSlotHotel = 3,          // HotelFunc
  kSlotItemShop = 6,       // ItemShopFunc
  kSlotWpShop = 7,         // WpShopFunc
  kSlotOrganisation = 20,  // OrgFunc
  kSlotStatus = 21,        // StatusFunc
  kSlotResult = 22,        // the result screen
  kSlotStoryPage = 23,     // AdvDconFunc(page, fade)
  kSlotStatusExport = 24,  // person a1's derived values into F[200..222]
  kSlotInitCityData = 25,  // first-visit set-up of the current city
  kSlotLevelMode = 26,     // LvModeFunc
  kSlotGiveItem = 27,      // a1 = 0: possession of item a2 + 1; else a battle gain; never builds the frame
};

// The screen table; mutable so that a test can put a screen of its own in a slot.
extern SubFrameScreenFunc gSubFrameTable[kSubFrameSlotCount];
// The screens' release functions, run by ReleaseToFunc in this order; ends with a null entry.
extern const SubFrameReleaseFunc kSubFrameScreenReleases[];

// An empty slot: V[0] = 0, finished.
int SubFrameNoScreen(int32_t a1, int32_t a2);

// args: the screen number, then a1..a9 (only a1 and a2 reach the screen). 0 running, 1 finished.
int SubFrameFunc(const int32_t args[10]);

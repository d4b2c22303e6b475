// The constants of the stored formats that each installation fixes once: archive scrambling keys,
// the script and save-file byte shifts and the CPS container's key. Our tools and the demo data use
// the built-in defaults; a player whose installation uses other values sets them in the settings
// file, section [Format], and reads it unchanged:
//
//   [Format]
//   PakDirKey=0x5A
//   PakDataKey=0xA5
//   ScriptShift=0x2B
//   SaveShift=0x37
//   CpsKey=0x0A3C5E71
//   CpsXorPos=0x3F
//   CpsSwap0=0x1F3D   (and CpsSwap1..3)
//
// CPS payload scrambling of a container of N >= 776 bytes: the u32 at byte 4 is XORed with the byte
// at N - 1 - CpsXorPos (0..255); then the bytes at P0 and P1 are exchanged, then those at P2 and P3,
// where Pi = 8 + ((N - 8) * CpsSwapi >> 16): each CpsSwapi (0..0xFFFF) is a fraction of the payload.
//
// The unit-class table of "TYPE.CSV" names three classes after characters of the story (classes 49,
// 50 and 60). Our tables use stand-ins; an installation whose table uses the story's names sets
// them in the same section (UTF-8 in the file, at most 30 bytes in Shift-JIS each):
//
//   ClassName49=...
//   ClassName50=...
//   ClassName60=...
#pragma once
#include <cstdint>

struct FormatKeys {
  uint8_t pakDirKey;    // XOR of the .pak header counts and directory
  uint8_t pakDataKey;   // XOR of every .pak entry's data
  uint8_t scriptShift;  // added to every byte of a stored .cs script
  uint8_t saveShift;    // added to every byte of a save file
  uint32_t cpsKey;      // CPS header word key; its top 4 bits are 0
  uint32_t cpsXorPos;   // CPS payload: the XOR byte's distance from the last byte, 0..255
  uint32_t cpsSwap[4];  // CPS payload: the four swap positions as 16-bit fractions of the payload
};

// The keys in force: the defaults overridden by the settings file, read once.
const FormatKeys& GetFormatKeys();
// The built-in defaults alone.
const FormatKeys& DefaultFormatKeys();
// The name of class 49, 50 or 60 in force (Shift-JIS); null for any other class.
const char* WithheldClassName(int classNumber);
// Our stand-in for that class (without reading the settings).
const char* WithheldClassStandIn(int classNumber);
// Test hook: replaces the keys in force (or reloads them from the settings when null).
void SetFormatKeysForTest(const FormatKeys* keys);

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
//   CpsSwap0=...  (four swap positions, see the CPS decoder)
#pragma once
#include <cstdint>

struct FormatKeys {
  uint8_t pakDirKey;    // XOR of the .pak header counts and directory
  uint8_t pakDataKey;   // XOR of every .pak entry's data
  uint8_t scriptShift;  // added to every byte of a stored .cs script
  uint8_t saveShift;    // added to every byte of a save file
  uint32_t cpsKey;      // CPS header word key; its top 4 bits are 0
  uint32_t cpsXorPos;   // CPS payload: which data byte the word at byte 4 is XORed with
  uint32_t cpsSwap[4];  // CPS payload: the four swap positions
};

// The keys in force: the defaults overridden by the settings file, read once.
const FormatKeys& GetFormatKeys();
// The built-in defaults alone.
const FormatKeys& DefaultFormatKeys();
// Test hook: replaces the keys in force (or reloads them from the settings when null).
void SetFormatKeysForTest(const FormatKeys* keys);

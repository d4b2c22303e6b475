// The player's settings, kept in "System.dat" behind its signature: ten u32 in this order.
#pragma once
#include <cstdint>

struct SystemConfig {
  uint32_t effects;            // 1: screen transitions are animated; 0: they cut
  uint32_t optionB;            // battle: the sky box is drawn
  uint32_t optionC;            // battle: unit and prop shadows are drawn
  uint32_t optionD;            // battle: the move range also marks the blocked cells
  uint32_t bgmVolume;          // 0..155
  uint32_t voiceVolume;        // 0..155
  uint32_t seVolume;           // 0..155, script effects and interface sounds
  uint32_t textSpeed;          // 0..100
  uint32_t battleVoiceVolume;  // 0..155
  uint32_t battleSeVolume;     // 0..155
};

// What a game without "System.dat" starts with.
constexpr SystemConfig kSystemConfigDefaults = {1, 1, 1, 1, 108, 124, 93, 50, 124, 124};

extern SystemConfig gSystemConfig;

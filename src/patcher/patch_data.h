// Links a staged file's bytes into the program as qk_patch_<id> .. qk_patch_<id>_end.
#pragma once
#include <cstdint>

#define QK_PATCH_DATA(id, path)                                              \
  __asm__(".section .rodata\n"                                               \
          ".global qk_patch_" #id "\n.global qk_patch_" #id "_end\n"         \
          ".balign 16\nqk_patch_" #id ":\n.incbin \"" path "\"\n"            \
          "qk_patch_" #id "_end:\n.byte 0\n.previous\n");

#define QK_PATCH_SYMBOLS(id) extern "C" const uint8_t qk_patch_##id[], qk_patch_##id##_end[];

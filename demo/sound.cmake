# The demo's sounds: interface sounds, music and effects synthesised by qk-synth into the SOUND
# archive, and voices (lines spoken by espeak-ng, or qk-synth's stand-in tones without it) into the
# VOICE archive, the speakers' lines in their speaker folders.

set(QK_DEMO_SOUND_DIR ${CMAKE_CURRENT_BINARY_DIR}/sound)
set(QK_DEMO_VOICE_DIR ${CMAKE_CURRENT_BINARY_DIR}/voice)
find_program(QK_ESPEAK espeak-ng)

set(qk_demo_sounds
  "#System_Focus" "#System_Decision" "#System_Change" "#System_Cancel" "#System_Menu"
  QK_MAIN BGM_01 BGM_02 SE_001 SE_002 SE_003 SE_104 SE_105 SE_120 SE_162
  # The battle's: those its tables name, and those it plays by number.
  SE_SWORD SE_BOW SE_HIT SE_HIT2 SE_CAST SE_HOLY SE_WIND SE_HEAL SE_HARP SE_SONG SE_TRAP
  SE_005 SE_011 SE_027 SE_100 SE_101 SE_102 SE_107 SE_109 SE_110)
# A build output cannot have '#' in its name: the files go without it and the archive entries get
# their names through NAMES.
set(qk_demo_sound_files)
set(qk_demo_sound_names)
foreach(n IN LISTS qk_demo_sounds)
  string(REPLACE "#" "" file ${n})
  set(out ${QK_DEMO_SOUND_DIR}/${file}.ogg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_SOUND_DIR}
    COMMAND $<TARGET_FILE:qk-synth> make ${n} ${out}
    DEPENDS qk-synth
    COMMENT "Synthesising ${n}"
    VERBATIM)
  list(APPEND qk_demo_sound_files ${out})
  list(APPEND qk_demo_sound_names "${n}.ogg")
endforeach()
qk_demo_add(ARCHIVE SOUND FILES ${qk_demo_sound_files} NAMES ${qk_demo_sound_names})

# One voice line: NAME (the sound's name), TEXT, VOICE (an espeak-ng voice), PITCH (0..99), SEED
# (for the stand-in tone); its file is appended to the list named by OUT, its entry name to
# <OUT>_NAMES.
function(qk_demo_voice)
  cmake_parse_arguments(A "" "NAME;TEXT;VOICE;PITCH;SEED;DIR;OUT" "" ${ARGN})
  string(REPLACE "#" "" file ${A_NAME})
  set(out ${A_DIR}/${file}.ogg)
  if(QK_ESPEAK)
    set(wav ${A_DIR}/${file}.wav)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${A_DIR}
      COMMAND ${QK_ESPEAK} -v ${A_VOICE} -p ${A_PITCH} -s 150 -w ${wav} ${A_TEXT}
      COMMAND $<TARGET_FILE:qk-synth> encode ${wav} ${out}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${wav}
      DEPENDS qk-synth
      COMMENT "Speaking ${A_NAME}"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${A_DIR}
      COMMAND $<TARGET_FILE:qk-synth> tone ${A_SEED} ${out}
      DEPENDS qk-synth
      COMMENT "Voicing ${A_NAME}"
      VERBATIM)
  endif()
  set(${A_OUT} ${${A_OUT}} ${out} PARENT_SCOPE)
  set(${A_OUT}_NAMES ${${A_OUT}_NAMES} "${A_NAME}.ogg" PARENT_SCOPE)
endfunction()

# The system voices: ten takes of each kind, and the eleven of the logo.
set(qk_system_voices)
set(qk_system_voices_NAMES)
set(seed 0)
foreach(kind
    "Title|Welcome."
    "Title_Continue|Let us continue."
    "Title_New|A new story begins."
    "Title_Load|Load a game."
    "Title_CG|The gallery."
    "Title_Scene|Scene replay."
    "Title_Music|The music room."
    "Title_Config|Configuration."
    "Voice_Save|Saved."
    "Voice_Load|Loaded."
    "Voice_Test_0|This is the voice volume."
    "Voice_Test_1|And this is the battle voice volume.")
  string(REPLACE "|" ";" parts "${kind}")
  list(GET parts 0 stem)
  list(GET parts 1 text)
  foreach(take RANGE 9)
    if(stem MATCHES "_Test_[01]$")
      set(name "#System_${stem}${take}")
    else()
      set(name "#System_${stem}_0${take}")
    endif()
    math(EXPR pitch "30 + ${take} * 5")
    math(EXPR seed "${seed} + 1")
    qk_demo_voice(NAME ${name} TEXT ${text} VOICE en+f3 PITCH ${pitch} SEED ${seed}
                  DIR ${QK_DEMO_VOICE_DIR} OUT qk_system_voices)
  endforeach()
endforeach()
foreach(take RANGE 10)
  if(take LESS 10)
    set(name "#System_Orvane_0${take}")
  else()
    set(name "#System_Orvane_${take}")
  endif()
  math(EXPR pitch "35 + ${take} * 4")
  math(EXPR seed "${seed} + 1")
  qk_demo_voice(NAME ${name} TEXT "Presented by the Q K team." VOICE en+m3 PITCH ${pitch} SEED ${seed}
                DIR ${QK_DEMO_VOICE_DIR} OUT qk_system_voices)
endforeach()
qk_demo_add(ARCHIVE VOICE FILES ${qk_system_voices} NAMES ${qk_system_voices_NAMES})

# The story's speakers, each in the folder of its speaker code.
set(qk_ari_voices)
qk_demo_voice(NAME QK_ARI001 TEXT "The snow has not stopped since dawn." VOICE en+f2 PITCH 60 SEED 201
              DIR ${QK_DEMO_VOICE_DIR}/ARI OUT qk_ari_voices)
qk_demo_voice(NAME QK_ARI002 TEXT "We leave at first light." VOICE en+f2 PITCH 60 SEED 202
              DIR ${QK_DEMO_VOICE_DIR}/ARI OUT qk_ari_voices)
qk_demo_add(ARCHIVE VOICE FOLDER ARI FILES ${qk_ari_voices})
set(qk_bel_voices)
qk_demo_voice(NAME QK_BEL001 TEXT "Then we had better be ready." VOICE en+m3 PITCH 40 SEED 301
              DIR ${QK_DEMO_VOICE_DIR}/BEL OUT qk_bel_voices)
qk_demo_voice(NAME QK_BEL002 TEXT "Stay close to me." VOICE en+m3 PITCH 40 SEED 302
              DIR ${QK_DEMO_VOICE_DIR}/BEL OUT qk_bel_voices)
qk_demo_add(ARCHIVE VOICE FOLDER BEL FILES ${qk_bel_voices})

# The battle voices of "VOICE.CSV": for each unit class 1..9 a line for each of the seven action
# slots and one for each of its two skills, alternately a woman's and a man's voice.
set(qk_battle_voices)
set(qk_battle_voices_NAMES)
set(qk_battle_lines "Ready." "On my way." "Take this!" "Ugh!" "Not yet." "I can't go on." "Thank you."
    "Hear me!" "Now!")
foreach(class RANGE 1 9)
  math(EXPR odd "${class} % 2")
  if(odd)
    set(voice en+f2)
  else()
    set(voice en+m3)
  endif()
  math(EXPR pitch "30 + ${class} * 5")
  set(slot 0)
  foreach(line IN LISTS qk_battle_lines)
    if(slot LESS 7)
      set(name BV0${class}_${slot})
    else()
      math(EXPR skill "${slot} - 7")
      set(name BV0${class}_SKILL0${skill})
    endif()
    math(EXPR seed "400 + ${class} * 10 + ${slot}")
    qk_demo_voice(NAME ${name} TEXT ${line} VOICE ${voice} PITCH ${pitch} SEED ${seed}
                  DIR ${QK_DEMO_VOICE_DIR}/battle OUT qk_battle_voices)
    math(EXPR slot "${slot} + 1")
  endforeach()
endforeach()
qk_demo_add(ARCHIVE VOICE FILES ${qk_battle_voices} NAMES ${qk_battle_voices_NAMES})

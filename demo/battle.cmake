# The battle's pictures, models and unit figures:
#   battle/system/<NAME.ext>.txt, battle/map_texture/..., battle/water/...  drawn by qk-image into the
#       SIMULATION archive as "SYSTEM\NAME.ext", "MAP_TEXTURE\..." and "WATER\..."
#   battle/model/<FOLDER>/<file>   text X files, entries "MODEL\<FOLDER>\<file>"
#   battle/units/UNIT_<NN>.txt     drawn by qk-unit into "UNIT_<NN>.amf" and "UNIT_<NN>.lpc" of the
#       pack SubFrame/Unit, where the battle reads its unit figures

set(QK_DEMO_BATTLE_DIR ${CMAKE_CURRENT_BINARY_DIR}/battle)
foreach(folder system map_texture water)
  string(TOUPPER ${folder} entry_folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/battle/${folder}/*.txt)
  list(SORT sources)
  set(images)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME)
    string(REGEX REPLACE "\\.txt$" "" name ${name})
    set(out ${QK_DEMO_BATTLE_DIR}/${folder}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_BATTLE_DIR}/${folder}
      COMMAND $<TARGET_FILE:qk-image> ${src} ${out}
      DEPENDS qk-image ${src}
      COMMENT "Drawing the battle image ${entry_folder}/${name}"
      VERBATIM)
    list(APPEND images ${out})
  endforeach()
  qk_demo_add(ARCHIVE SIMULATION FOLDER ${entry_folder} FILES ${images})
endforeach()

file(GLOB qk_demo_model_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/battle/model/*)
foreach(dir IN LISTS qk_demo_model_folders)
  if(IS_DIRECTORY ${dir})
    get_filename_component(folder ${dir} NAME)
    file(GLOB models CONFIGURE_DEPENDS ${dir}/*)
    qk_demo_add(ARCHIVE SIMULATION FOLDER MODEL/${folder} FILES ${models})
  endif()
endforeach()

file(GLOB qk_demo_unit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/battle/units/UNIT_*.txt)
list(SORT qk_demo_unit_sources)
set(qk_demo_units)
foreach(src IN LISTS qk_demo_unit_sources)
  get_filename_component(name ${src} NAME_WE)
  set(amf ${QK_DEMO_BATTLE_DIR}/units/${name}.amf)
  set(lpc ${QK_DEMO_BATTLE_DIR}/units/${name}.lpc)
  add_custom_command(OUTPUT ${amf} ${lpc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_BATTLE_DIR}/units
    COMMAND $<TARGET_FILE:qk-unit> ${src} ${amf} ${lpc}
    DEPENDS qk-unit ${src}
    COMMENT "Drawing the unit figure ${name}"
    VERBATIM)
  list(APPEND qk_demo_units ${amf} ${lpc})
endforeach()
qk_demo_pac(PACK SubFrame/Unit FILES ${qk_demo_units})


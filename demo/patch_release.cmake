# The files of the update that QK_V101 carries, made from the demo's sources by our tools and laid
# out as in the game folder under patch_release/: the title picture, the battle maps (the demo's
# one field under each of the update's map names), the battle scenes' scripts, the strategy tables,
# a city picture and its layout.

set(QK_DEMO_RELEASE_DIR ${CMAKE_CURRENT_BINARY_DIR}/patch_release)
set(qk_demo_release_files)
set(patch ${CMAKE_CURRENT_SOURCE_DIR}/patch)

# qk_demo_release(OUT relative path, TOOL target, SOURCE file, ARGS tool arguments before the files)
function(qk_demo_release)
  cmake_parse_arguments(A "" "OUT;TOOL;SOURCE" "ARGS" ${ARGN})
  set(out ${QK_DEMO_RELEASE_DIR}/${A_OUT})
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND $<TARGET_FILE:${A_TOOL}> ${A_ARGS} ${A_SOURCE} ${out}
    DEPENDS ${A_TOOL} ${A_SOURCE}
    COMMENT "Making the update's ${A_OUT}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QK_DEMO_RELEASE_FILES ${out})
endfunction()

qk_demo_release(OUT Data/Graphic/TitleBack2.tga TOOL qk-image SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/system/TitleBack2.txt)
foreach(map 03 52 55 58 61 64 65 67 68 69 70)
  qk_demo_release(OUT Data/Simulation/MAP_${map}.DAT TOOL qk-map SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/maps/MAP_01.txt)
endforeach()
foreach(scene 01 03 07 19 50 60)
  qk_demo_release(OUT Data/Script/QK_S_MP${scene}.cs TOOL qk-script ARGS encode --utf8
                  SOURCE ${patch}/QK_S_MP${scene}.txt)
endforeach()
qk_demo_release(OUT SubFrame/Data/CityInfo.dat TOOL qk-table SOURCE ${patch}/CityInfo.txt)
foreach(table Pose WeaponBase WeaponInfo WeaponMatrix)
  qk_demo_release(OUT SubFrame/Data/${table}.dat TOOL qk-table SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/subframe/${table}.txt)
endforeach()
qk_demo_release(OUT SubFrame/Frame/CityParts02.tga TOOL qk-image SOURCE ${patch}/CityParts02.txt)
qk_demo_release(OUT SubFrame/Frame/STC10.dcn TOOL qk-table ARGS --record 244 SOURCE ${patch}/STC10.txt)

get_property(qk_demo_release_files GLOBAL PROPERTY QK_DEMO_RELEASE_FILES)
add_custom_target(qk_demo_patch_release DEPENDS ${qk_demo_release_files})

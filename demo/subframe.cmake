# The strategy data tables: demo/subframe/<Table>.txt, written by qk-table into the pack that
# stands in for the folder "SubFrame\Data".

set(QK_DEMO_SUBFRAME_DIR ${CMAKE_CURRENT_BINARY_DIR}/subframe)
set(qk_demo_subframe_tables)
foreach(name WeaponBase WeaponMatrix WeaponInfo PersonBase PsSkill SpSkillData Pose AttributeMatrix CityMatrix ShopStock PlaceInfo CityInfo
             RoomInfo HotelMes ExpData LvPtData StLimit BVInfo)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/subframe/${name}.txt)
  set(out ${QK_DEMO_SUBFRAME_DIR}/${name}.dat)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_SUBFRAME_DIR}
    COMMAND $<TARGET_FILE:qk-table> ${src} ${out}
    DEPENDS ${src} qk-table
    COMMENT "Writing the strategy table ${name}.dat"
    VERBATIM)
  list(APPEND qk_demo_subframe_tables ${out})
endforeach()
qk_demo_pac(PACK SubFrame/Data FILES ${qk_demo_subframe_tables})

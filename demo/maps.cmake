# The demo's battle maps: each demo/maps/MAP_<NN>.txt becomes MAP_<NN>.DAT in the SIMULATION
# archive, written by qk-map with the game's own map record code.

set(QK_DEMO_MAP_DIR ${CMAKE_CURRENT_BINARY_DIR}/maps)
file(GLOB qk_demo_map_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/maps/MAP_*.txt)
list(SORT qk_demo_map_sources)
set(qk_demo_maps)
foreach(src IN LISTS qk_demo_map_sources)
  get_filename_component(name ${src} NAME_WE)
  set(out ${QK_DEMO_MAP_DIR}/${name}.DAT)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_MAP_DIR}
    COMMAND $<TARGET_FILE:qk-map> ${src} ${out}
    DEPENDS qk-map ${src}
    COMMENT "Writing the battle map ${name}"
    VERBATIM)
  list(APPEND qk_demo_maps ${out})
endforeach()
qk_demo_add(ARCHIVE SIMULATION FILES ${qk_demo_maps})

# The demo's scenario scripts: each demo/script/<NAME>.txt (UTF-8) becomes <NAME>.cs in the SCRIPT
# archive, stored by qk-script with the game's byte shift.

set(QK_DEMO_SCRIPT_DIR ${CMAKE_CURRENT_BINARY_DIR}/script)
file(GLOB qk_demo_script_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/script/*.txt)
list(SORT qk_demo_script_sources)
set(qk_demo_scripts)
foreach(src IN LISTS qk_demo_script_sources)
  get_filename_component(name ${src} NAME_WE)
  set(out ${QK_DEMO_SCRIPT_DIR}/${name}.cs)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_SCRIPT_DIR}
    COMMAND $<TARGET_FILE:qk-script> encode --utf8 ${src} ${out}
    DEPENDS qk-script ${src}
    COMMENT "Storing the script ${name}"
    VERBATIM)
  list(APPEND qk_demo_scripts ${out})
endforeach()
qk_demo_add(ARCHIVE SCRIPT FILES ${qk_demo_scripts})

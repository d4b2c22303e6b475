# The demo's system images: each demo/system/<Name>.txt, drawn by qk-image, becomes "<Name>.tga" in
# the SYSTEM archive.

set(QK_DEMO_SYSTEM_DIR ${CMAKE_CURRENT_BINARY_DIR}/system)
file(GLOB qk_demo_system_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/system/*.txt)
list(SORT qk_demo_system_sources)
set(qk_demo_system_images)
foreach(src IN LISTS qk_demo_system_sources)
  get_filename_component(name ${src} NAME_WE)
  set(out ${QK_DEMO_SYSTEM_DIR}/${name}.tga)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_SYSTEM_DIR}
    COMMAND $<TARGET_FILE:qk-image> ${src} ${out}
    DEPENDS qk-image ${src}
    COMMENT "Drawing the system image ${name}"
    VERBATIM)
  list(APPEND qk_demo_system_images ${out})
endforeach()
qk_demo_add(ARCHIVE SYSTEM FILES ${qk_demo_system_images})

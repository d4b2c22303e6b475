# The demo's scene pictures, drawn by qk-image from demo/images/<Name>.txt:
#   BG*  backgrounds, "<Name>.bmp" in the BG archive (read as they are)
#   CG*  CGs, "<Name>.cps" in the CG archive (a BMP wrapped by qk-cps)
#   BU*  bust-ups, "<Name>.cps" in the BUSTUP archive (a 32-bit TGA with alpha wrapped by qk-cps)

set(QK_DEMO_IMAGES_DIR ${CMAKE_CURRENT_BINARY_DIR}/images)
file(GLOB qk_demo_image_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/images/*.txt)
list(SORT qk_demo_image_sources)
set(qk_demo_bg_images)
set(qk_demo_cg_images)
set(qk_demo_bustup_images)
foreach(src IN LISTS qk_demo_image_sources)
  get_filename_component(name ${src} NAME_WE)
  if(name MATCHES "^BU")
    set(drawn ${QK_DEMO_IMAGES_DIR}/${name}.tga)
  else()
    set(drawn ${QK_DEMO_IMAGES_DIR}/${name}.bmp)
  endif()
  add_custom_command(OUTPUT ${drawn}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_IMAGES_DIR}
    COMMAND $<TARGET_FILE:qk-image> ${src} ${drawn}
    DEPENDS qk-image ${src}
    COMMENT "Drawing the scene picture ${name}"
    VERBATIM)
  if(name MATCHES "^BG")
    list(APPEND qk_demo_bg_images ${drawn})
    continue()
  endif()
  set(wrapped ${QK_DEMO_IMAGES_DIR}/${name}.cps)
  add_custom_command(OUTPUT ${wrapped}
    COMMAND $<TARGET_FILE:qk-cps> c ${drawn} ${wrapped}
    DEPENDS qk-cps ${drawn}
    COMMENT "Wrapping the scene picture ${name}"
    VERBATIM)
  if(name MATCHES "^BU")
    list(APPEND qk_demo_bustup_images ${wrapped})
  else()
    list(APPEND qk_demo_cg_images ${wrapped})
  endif()
endforeach()
qk_demo_add(ARCHIVE BG FILES ${qk_demo_bg_images})
qk_demo_add(ARCHIVE CG FILES ${qk_demo_cg_images})
qk_demo_add(ARCHIVE BUSTUP FILES ${qk_demo_bustup_images})

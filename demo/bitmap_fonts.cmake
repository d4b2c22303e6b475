# The bitmap font sheets "FONT00.tga" to "FONT03.tga", drawn by qk-image with the game's glyph
# renderer, in the pack that stands in for the folder "SubFrame\Frame".

set(QK_DEMO_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(qk_demo_font_sheets)
foreach(slot 0 1 2 3)
  set(out ${QK_DEMO_FONT_DIR}/FONT0${slot}.tga)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_FONT_DIR}
    COMMAND $<TARGET_FILE:qk-image> --font-sheet ${slot} ${out}
    DEPENDS qk-image
    COMMENT "Drawing the bitmap font sheet FONT0${slot}.tga"
    VERBATIM)
  list(APPEND qk_demo_font_sheets ${out})
endforeach()
qk_demo_pac(PACK SubFrame/Frame FILES ${qk_demo_font_sheets})

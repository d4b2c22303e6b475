# The demo movie: a few seconds of coloured pictures and a tone written by qk-movie, laid in Pack as
# MOVIE1.pak, the media file the "MOVIE" command plays whole.
set(QK_DEMO_MOVIE ${CMAKE_CURRENT_BINARY_DIR}/movie/MOVIE1.pak)
add_custom_command(OUTPUT ${QK_DEMO_MOVIE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/movie
  COMMAND $<TARGET_FILE:qk-movie> ${QK_DEMO_MOVIE} 4
  DEPENDS qk-movie
  COMMENT "Writing the demo movie"
  VERBATIM)
qk_demo_loose(DEST Pack FILES ${QK_DEMO_MOVIE})

# The strategy screens' pictures and layouts, in the pack that stands in for "SubFrame\Frame":
# each demo/frames/<Name>.txt is drawn by qk-image into "<Name>.tga", each
# demo/frames/<Name>.dcn.txt written by qk-dcn into "<Name>.dcn". The level mode's pose pictures,
# demo/poses/<Name>.txt, become the loose bust-ups "Data\Graphic\Bu\<Name>.tga".

set(QK_DEMO_FRAMES_DIR ${CMAKE_CURRENT_BINARY_DIR}/frames)
file(GLOB qk_demo_frame_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frames/*.txt)
list(SORT qk_demo_frame_sources)
set(qk_demo_frames)
foreach(src IN LISTS qk_demo_frame_sources)
  get_filename_component(file ${src} NAME)
  if(file MATCHES "^(.*)\\.dcn\\.txt$")
    set(out ${QK_DEMO_FRAMES_DIR}/${CMAKE_MATCH_1}.dcn)
    set(tool qk-dcn)
  else()
    get_filename_component(name ${src} NAME_WE)
    set(out ${QK_DEMO_FRAMES_DIR}/${name}.tga)
    set(tool qk-image)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_FRAMES_DIR}
    COMMAND $<TARGET_FILE:${tool}> ${src} ${out}
    DEPENDS ${tool} ${src}
    COMMENT "Writing the strategy frame ${file}"
    VERBATIM)
  list(APPEND qk_demo_frames ${out})
endforeach()
qk_demo_pac(PACK SubFrame/Frame FILES ${qk_demo_frames})

set(QK_DEMO_POSES_DIR ${CMAKE_CURRENT_BINARY_DIR}/poses)
file(GLOB qk_demo_pose_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/poses/*.txt)
list(SORT qk_demo_pose_sources)
set(qk_demo_poses)
foreach(src IN LISTS qk_demo_pose_sources)
  get_filename_component(name ${src} NAME_WE)
  set(out ${QK_DEMO_POSES_DIR}/${name}.tga)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_POSES_DIR}
    COMMAND $<TARGET_FILE:qk-image> ${src} ${out}
    DEPENDS qk-image ${src}
    COMMENT "Drawing the pose picture ${name}"
    VERBATIM)
  list(APPEND qk_demo_poses ${out})
endforeach()
qk_demo_loose(DEST Data/Graphic/Bu FILES ${qk_demo_poses})

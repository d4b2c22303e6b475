# The game's archives from the collected demo files: each is staged into a folder of the build tree
# and packed by qk-pak (the nine .pak archives of Pack/) or qk-pac (the .pac packs). An archive that
# no demo part fills yet is still made, empty.

# Writes the staging and packing steps of one archive into a custom command; appends its output.
function(qk_demo_pack_one tool output stage files names out_var)
  set(steps COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} COMMAND ${CMAKE_COMMAND} -E make_directory ${stage})
  list(LENGTH files count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(GET files ${i} f)
      list(GET names ${i} n)
      get_filename_component(sub ${stage}/${n} DIRECTORY)
      list(APPEND steps COMMAND ${CMAKE_COMMAND} -E make_directory ${sub}
                        COMMAND ${CMAKE_COMMAND} -E copy ${f} ${stage}/${n})
    endforeach()
  endif()
  get_filename_component(outdir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    ${steps}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND $<TARGET_FILE:${tool}> c ${output} ${stage}
    DEPENDS ${tool} ${files}
    COMMENT "Packing ${output}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()

function(qk_demo_pack_archives out_var)
  set(outputs)
  foreach(a ${QK_DEMO_ARCHIVES})
    get_property(files GLOBAL PROPERTY QK_DEMO_${a})
    get_property(names GLOBAL PROPERTY QK_DEMO_${a}_NAMES)
    qk_demo_pack_one(qk-pak ${QK_GAME_DIR}/Pack/${a}.pak ${CMAKE_CURRENT_BINARY_DIR}/stage/pak/${a}
                     "${files}" "${names}" outputs)
  endforeach()
  get_property(packs GLOBAL PROPERTY QK_DEMO_PACKS)
  list(REMOVE_DUPLICATES packs)
  foreach(p ${packs})
    get_property(files GLOBAL PROPERTY QK_DEMO_PACK_FILES_${p})
    set(names)
    foreach(f ${files})
      get_filename_component(n ${f} NAME)
      list(APPEND names ${n})
    endforeach()
    qk_demo_pack_one(qk-pac ${QK_GAME_DIR}/${p}.pac ${CMAKE_CURRENT_BINARY_DIR}/stage/pac/${p}
                     "${files}" "${names}" outputs)
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# The battle's tables: demo/simulation/*.CSV (UTF-8, LF) become Shift-JIS files with CR LF line ends,
# entries of the SIMULATION archive.

set(QK_DEMO_SIMULATION_DIR ${CMAKE_CURRENT_BINARY_DIR}/simulation)
set(qk_demo_simulation_tables)
foreach(name TYPE.CSV SKILL.CSV VOICE.CSV)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/simulation/${name})
  set(out ${QK_DEMO_SIMULATION_DIR}/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_SIMULATION_DIR}
    COMMAND sh -c "LC_ALL=C; export LC_ALL; iconv -f UTF-8 -t CP932 \"$0\" > \"$1.tmp\" && sed 's/\\r*$/\\r/' \"$1.tmp\" > \"$1\" && rm -f \"$1.tmp\"" ${src} ${out}
    DEPENDS ${src}
    COMMENT "Converting the battle table ${name}"
    VERBATIM)
  list(APPEND qk_demo_simulation_tables ${out})
endforeach()
qk_demo_add(ARCHIVE SIMULATION FILES ${qk_demo_simulation_tables})

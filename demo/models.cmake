# The demo's 3D models, from the text sources in demo/models/:
#   <NAME>.txt with a "model" line  a layer mesh, written by qk-layermesh into <NAME>.agb/.gad
#   <NAME>.x                        an X mesh (kept as text; qk-xfile writes the form it is laid in)
#   <name>.txt (an "image" line)    a texture drawn by qk-image into <name>.tga
#   <NAME>.amf.txt                  a layer mesh's flip-book sprite, written by qk-sprite into
#                                   <NAME>.amf and its sheet <NAME>.lpc
#   sel.txt.in                      the hotel wheel's cards "sel01.tga" .. "sel16.tga"
# laid where the game looks: the hotel wheel "Select" in the pack of "SubFrame\Frame"; the sky box
# "MODEL\SKYBOX\SKYBOX", the effects "EFFECT\EFFECT", the special-attack cut-in "EFFECT\SpAttack"
# with its bands, faces and the flip-book spark of Sora's attack, and the building set
# "MODEL\BUILDING_01\BUILD01" as loose files under "DATA\SIMULATION" (laid in "Data", the one
# folder that also holds "Data\Graphic": the game names it in both spellings, and a second folder
# that differs only in case would hide the other). The animated robot is stored compressed in
# binary form, the house in binary form, the sky as text.

set(QK_DEMO_MODELS_DIR ${CMAKE_CURRENT_BINARY_DIR}/models)
set(qk_models_src ${CMAKE_CURRENT_SOURCE_DIR}/models)

function(qk_model_layer_mesh name out_var)
  set(base ${QK_DEMO_MODELS_DIR}/${name})
  add_custom_command(OUTPUT ${base}.agb ${base}.gad
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_MODELS_DIR}
    COMMAND $<TARGET_FILE:qk-layermesh> ${qk_models_src}/${name}.txt ${base}
    DEPENDS qk-layermesh ${qk_models_src}/${name}.txt
    COMMENT "Writing the layer mesh ${name}"
    VERBATIM)
  set(${out_var} ${base}.agb ${base}.gad PARENT_SCOPE)
endfunction()

function(qk_model_x name form out_var)
  set(out ${QK_DEMO_MODELS_DIR}/${name}.x)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_MODELS_DIR}
    COMMAND $<TARGET_FILE:qk-xfile> ${qk_models_src}/${name}.x ${out} ${form}
    DEPENDS qk-xfile ${qk_models_src}/${name}.x
    COMMENT "Writing the X mesh ${name} (${form})"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

function(qk_model_sprite name out_var)
  set(base ${QK_DEMO_MODELS_DIR}/${name})
  add_custom_command(OUTPUT ${base}.amf ${base}.lpc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_MODELS_DIR}
    COMMAND $<TARGET_FILE:qk-sprite> ${qk_models_src}/${name}.amf.txt ${base}.amf ${base}.lpc
    DEPENDS qk-sprite ${qk_models_src}/${name}.amf.txt
    COMMENT "Writing the flip-book sprite ${name}"
    VERBATIM)
  set(${out_var} ${base}.amf ${base}.lpc PARENT_SCOPE)
endfunction()

function(qk_model_texture src name out_var)
  set(out ${QK_DEMO_MODELS_DIR}/${name}.tga)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_DEMO_MODELS_DIR}
    COMMAND $<TARGET_FILE:qk-image> ${src} ${out}
    DEPENDS qk-image ${src}
    COMMENT "Drawing the model texture ${name}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# The hotel wheel and its cards.
qk_model_layer_mesh(Select select_files)
# Card n is person n's, in the colour of the person's face and with the person's name.
set(sel_colours C04040 40A060 906030 4060C0 A040A0 40A0A0 C08020 607080)
set(sel_names ソラ カイ ユナ リク ノア セナ トウ ハル レン ミオ ケイ 予備 予備 予備 予備 予備)
foreach(n RANGE 1 16)
  math(EXPR c "${n} % 8")
  list(GET sel_colours ${c} COLOUR)
  math(EXPR i "${n} - 1")
  list(GET sel_names ${i} NAME)
  set(N ${n})
  string(LENGTH "${n}" digits)
  set(card sel${n})
  if(digits EQUAL 1)
    set(card sel0${n})
  endif()
  configure_file(${qk_models_src}/sel.txt.in ${QK_DEMO_MODELS_DIR}/${card}.txt @ONLY)
  qk_model_texture(${QK_DEMO_MODELS_DIR}/${card}.txt ${card} card_file)
  list(APPEND select_files ${card_file})
endforeach()
qk_demo_pac(PACK SubFrame/Frame FILES ${select_files})

# The battle's models.
qk_model_layer_mesh(SKYBOX sky_files)
qk_model_x(SKY txt sky_x)
qk_model_texture(${qk_models_src}/sky.txt sky sky_tga)
qk_demo_loose(DEST Data/SIMULATION/MODEL/SKYBOX FILES ${sky_files} ${sky_x} ${sky_tga})

qk_model_layer_mesh(EFFECT effect_files)
qk_model_x(ROBOT bzip robot_x)
qk_model_texture(${qk_models_src}/robot.txt robot robot_tga)
qk_model_texture(${qk_models_src}/flash.txt flash flash_tga)
qk_model_texture(${qk_models_src}/heal.txt heal heal_tga)
qk_model_texture(${qk_models_src}/mark.txt mark mark_tga)
qk_model_layer_mesh(SpAttack cutin_files)
foreach(part band2 face2 spark)
  qk_model_texture(${qk_models_src}/cutin_${part}.txt cutin_${part} cutin_tga)
  list(APPEND cutin_files ${cutin_tga})
endforeach()
qk_model_sprite(CUTIN_SPARK spark_files)
list(APPEND cutin_files ${spark_files})
qk_demo_loose(DEST Data/SIMULATION/EFFECT FILES ${effect_files} ${robot_x} ${robot_tga} ${flash_tga} ${heal_tga} ${mark_tga}
  ${cutin_files})

qk_model_layer_mesh(BUILD01 building_files)
qk_model_x(HOUSE bin house_x)
qk_model_texture(${qk_models_src}/house.txt house house_tga)
qk_demo_loose(DEST Data/SIMULATION/MODEL/BUILDING_01 FILES ${building_files} ${house_x} ${house_tga} ${flash_tga})

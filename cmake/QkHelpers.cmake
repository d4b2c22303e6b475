# Shared build settings and the small helpers every folder uses.

# All game text is Shift-JIS: string literals in the UTF-8 sources come out as CP932 bytes.
# clang cannot do this; its builds (fuzzing) go through scripts/cp932-literals instead.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(QK_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
else()
  set(QK_CHARSET_FLAGS)
endif()

set(QK_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 warns about overlapping copies inside libstdc++'s own string concatenation when it is
  # inlined at -O2/-O3 (a known false alarm of that release); no line of ours is concerned.
  list(APPEND QK_WARNING_FLAGS -Wno-restrict)
endif()

function(qk_common_flags target)
  target_compile_options(${target} PRIVATE ${QK_WARNING_FLAGS} ${QK_CHARSET_FLAGS})
  if(QK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${QK_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${QK_SANITIZE})
  endif()
endfunction()

# qk_library(NAME <target> DIR <folder> [DEPS <libs...>] [EXCLUDE <files...>])
# One static library per source folder, built from every .cpp in the folder (not below it).
# A folder with no sources yet gives an interface library, so the layers can be named before they exist.
function(qk_library)
  cmake_parse_arguments(A "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.c)
  foreach(ex ${A_EXCLUDE})
    list(REMOVE_ITEM sources ${A_DIR}/${ex})
  endforeach()
  if(sources)
    add_library(${A_NAME} STATIC ${sources})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
    qk_common_flags(${A_NAME})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  endif()
endfunction()

# qk_test_folder(NAME <exe> LIBS <libs...> [SOURCES <files...>] [LABEL <kind>])
# Every *_test.cpp in the calling folder becomes part of one GoogleTest program, registered with CTest.
# Its tests carry the CTest label LABEL, "unit" unless told (ctest -L unit runs only those).
function(qk_test_folder)
  cmake_parse_arguments(A "" "NAME;LABEL" "LIBS;SOURCES" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(APPEND sources ${A_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_executable(${A_NAME} ${sources})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} qk_test_support qk_test_main GTest::gmock GTest::gtest)
  qk_common_flags(${A_NAME})
  gtest_discover_tests(${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  qk_discovered_test_properties(${A_NAME} ${A_LABEL} QK_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    QK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data QK_GAME_DIR=${QK_GAME_DIR} QK_BUILD_DIR=${CMAKE_BINARY_DIR})
endfunction()

# qk_discovered_test_properties(<exe> <label> <NAME=value...>)
# Gives every test gtest_discover_tests finds in exe the CTest label and the environment, through a
# script of its own: gtest_discover_tests flattens a list-valued property, which would keep only the
# first variable and take the rest for property names.
function(qk_discovered_test_properties target label)
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${env_file} "foreach(test IN LISTS ${target}_TESTS)
  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${ARGN}\" LABELS ${label})
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# Adds every subfolder of the calling folder that has its own CMakeLists.txt.
function(qk_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(e ${entries})
    if(IS_DIRECTORY ${e} AND EXISTS ${e}/CMakeLists.txt)
      add_subdirectory(${e})
    endif()
  endforeach()
endfunction()

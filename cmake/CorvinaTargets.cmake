# Helpers shared by every folder's CMakeLists.txt.

function(corvina_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CORVINA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# corvina_library(NAME FOLDER dir SOURCES... [PUBLIC ...] [PRIVATE ...]) - one target per folder and
# layer.  A target's include root holds its own folder only (a link into the source tree), so a
# header of another folder is found only through a target that is linked: the build refuses what
# the layers do not allow.
function(corvina_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "corvina_library(${name}): FOLDER is required")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT "${ARG_PUBLIC};${ARG_PRIVATE}" MATCHES "Qt6::")
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${ARG_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${ARG_FOLDER})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${ARG_FOLDER} ${root}/${ARG_FOLDER} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  corvina_warnings(${name})
endfunction()

# corvina_gtest(NAME SOURCES... DEPS ...) - a GoogleTest binary registered with ctest.
function(corvina_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE CORVINA_SOURCE_DATA_DIR="${CORVINA_SOURCE_DATA_DIR}")
  corvina_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CORVINA_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp-${name}")
endfunction()

# corvina_qtest(NAME SOURCES... DEPS ...) - a Qt Test executable run on the offscreen platform.
function(corvina_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE CORVINA_SOURCE_DATA_DIR="${CORVINA_SOURCE_DATA_DIR}")
  corvina_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVINA_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp-${name}"
    TIMEOUT 300)
endfunction()

# corvina_fuzzer(NAME SOURCE DEPS ...) - a libFuzzer target.
function(corvina_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# corvina_soname(VAR LIBRARY_FILE) - the name the dynamic loader opens LIBRARY_FILE by (its
# SONAME), for a library the program loads at its first use instead of linking it.
function(corvina_soname var library)
  get_filename_component(real "${library}" REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${real}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "cannot read the SONAME of ${library}")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

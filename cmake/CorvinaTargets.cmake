# Helpers shared by every folder's CMakeLists.txt.

function(corvina_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CORVINA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# corvina_library(NAME SOURCES... [DEPS ...]) - one target per folder and layer.
function(corvina_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT ARG_DEPS MATCHES "Qt6::")
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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

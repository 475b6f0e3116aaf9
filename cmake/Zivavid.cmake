# Build settings shared by every target of the suite.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(ZIVAVID_WERROR)
  add_compile_options(-Werror)
endif()
if(ZIVAVID_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING)

set(ZIVAVID_PCH ${CMAKE_CURRENT_LIST_DIR}/pch.h)

# zivavid_library(NAME [QT] SOURCES... LINKS ...)
# One static library a folder. Sources are listed by glob so that a feature folder only adds files.
function(zivavid_library name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ZIVAVID_PCH})
endfunction()

# The target `suite` builds every program and nothing else (no test, no benchmark): what a person
# needs to run the suite.
add_custom_target(suite)

# zivavid_program(NAME SOURCES... LINKS ...): one short main() a program, installed into bin. Every
# program creates its files for its owner only.
function(zivavid_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/programs/owner_only_files.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  add_dependencies(suite ${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# zivavid_test(NAME SOURCES... LINKS ...): one GoogleTest executable a folder; every case is a CTest test.
function(zivavid_test name)
  cmake_parse_arguments(ARG "" "DIR;PLATFORM" "LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} zivavid_test_support GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${ZIVAVID_PCH})
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}\\;ZIVAVID_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

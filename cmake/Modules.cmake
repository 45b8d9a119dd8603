# One CMake library per module folder. Sources are every .cpp file of the folder
# itself; unit tests are the folder's tests/*.cpp, built into one test program;
# benchmarks are bench/*.cpp, built into one benchmark program; libFuzzer
# targets are fuzz/*.cpp, one program each, named <module>_fuzz_<file name>,
# and fuzz/seeds/*.cpp make the program <module>_seeds that writes their first
# corpus files. Benchmarks and fuzz programs link the module's testing library
# too; without the tests, a testing library is built only when a benchmark or
# fuzz program needs it.
#
# Test helpers that other modules' tests use live in the module's testing/
# folder and form the library <module>_testing (namespace kol::testing). The
# module's own test and benchmark programs link it; another module's tests name
# it under TEST_DEPENDS. Every test program links kol_core_base_testing, whose main
# resets the process-wide state after each test.
#
#   kol_module(kol_core_io
#              PUBLIC  <modules whose types the module's headers use>
#              PRIVATE <modules and libraries only the sources use>
#              TEST_DEPENDS <what only the tests link to>
#              SOURCE_FOLDERS <sub-folders whose .cpp files belong to the module too>)
#
# A large module sorts its sources into sub-folders (SOURCE_FOLDERS) and stays
# one library; its tests/, testing/, bench/ and fuzz/ folders keep their places.
#
# Third-party libraries belong under PRIVATE, so they never reach a module
# above through a public link.
function(kol_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;TEST_DEPENDS;SOURCE_FOLDERS" ${ARGN})
  set(source_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_SOURCE_FOLDERS})
    list(APPEND source_patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${source_patterns})
  # A program's entry point belongs to its executable, not to the module.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()

  set(testing_library "")
  if(KOL_BUILD_TESTING_LIBRARIES AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/testing)
    set(testing_library ${name}_testing)
    file(GLOB testing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
    set(only_when_needed "")
    if(NOT KOL_BUILD_TESTS)
      set(only_when_needed EXCLUDE_FROM_ALL)
    endif()
    if(testing_sources)
      add_library(${testing_library} STATIC ${only_when_needed} ${testing_sources})
      target_link_libraries(${testing_library} PUBLIC ${name} ${ARG_TEST_DEPENDS} GTest::gtest)
    else()
      add_library(${testing_library} INTERFACE)
      target_link_libraries(${testing_library} INTERFACE ${name} ${ARG_TEST_DEPENDS} GTest::gtest)
    endif()
  endif()

  set_property(GLOBAL PROPERTY KOL_TEST_LINKS_${name} ${name} ${testing_library} ${ARG_PRIVATE} ${ARG_TEST_DEPENDS})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(KOL_BUILD_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${testing_library} ${ARG_PRIVATE} ${ARG_TEST_DEPENDS}
      GTest::gtest GTest::gmock kol_core_base_testing)
    kol_build_paths(${name}_tests KOL_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${name}_tests
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" TIMEOUT 300)
  endif()

  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(KOL_BUILD_BENCHMARKS AND bench_sources)
    add_executable(${name}_bench ${bench_sources})
    target_link_libraries(${name}_bench PRIVATE ${name} ${testing_library} benchmark::benchmark
      benchmark::benchmark_main)
  endif()

  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  if(KOL_BUILD_FUZZERS)
    foreach(fuzz_source ${fuzz_sources})
      get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
      set(fuzz_target ${name}_fuzz_${fuzz_name})
      add_executable(${fuzz_target} ${fuzz_source})
      target_link_libraries(${fuzz_target} PRIVATE ${name} ${testing_library} ${ARG_PRIVATE})
      target_link_options(${fuzz_target} PRIVATE -fsanitize=fuzzer)
      add_dependencies(fuzzers ${fuzz_target})
    endforeach()
    file(GLOB seed_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/*.cpp)
    if(seed_sources)
      add_executable(${name}_seeds ${seed_sources})
      target_link_libraries(${name}_seeds PRIVATE ${name} ${ARG_PRIVATE})
      # Seeds may be copied from the tests' and the game's data files.
      kol_build_paths(${name}_seeds KOL_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
      add_dependencies(fuzzers ${name}_seeds)
    endif()
  endif()
endfunction()

# A second test program of a module, from tests/<folder>/*.cpp, linked like the
# module's own: for tests that need a process of their own (a library that
# reads its configuration once per process). Named <module>_<folder>_tests.
#
#   kol_test_program(host_sound no_device)
function(kol_test_program name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT KOL_BUILD_TESTS OR NOT sources)
    return()
  endif()
  get_property(links GLOBAL PROPERTY KOL_TEST_LINKS_${name})
  set(program ${name}_${folder}_tests)
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE ${links} GTest::gtest GTest::gmock kol_core_base_testing)
  kol_build_paths(${program} KOL_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Paths of the checkout or the build that a test or seed program needs at run time (its data folder, a
# tool it starts), given as pairs of a macro name and a value (generator expressions allowed):
#
#   kol_build_paths(kol_graphics_tests KOLART_PROGRAM "$<TARGET_FILE:kolart>")
#
# The values are compiled into one small generated source file of the program, never into a compile
# definition of all its files: no other object file then holds a path of the checkout, so the compiler
# cache serves a fresh clone in another folder. The program's files see each name as a macro for a
# const char array, declared by a generated header that every file of the program includes first.
# Called again for the same program, it adds to the names it was given before.
function(kol_build_paths target)
  get_target_property(declarations ${target} KOL_BUILD_PATH_DECLARATIONS)
  if(NOT declarations)
    get_target_property(folder ${target} BINARY_DIR)
    set(header ${folder}/${target}_build_paths.h)
    set(source ${folder}/${target}_build_paths.cpp)
    set(banner "// Generated by the build: run-time paths of ${target}.\n")
    file(GENERATE OUTPUT ${header} CONTENT
      "#pragma once\n${banner}$<JOIN:$<TARGET_PROPERTY:${target},KOL_BUILD_PATH_DECLARATIONS>,\n>\n")
    file(GENERATE OUTPUT ${source} CONTENT
      "${banner}$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},KOL_BUILD_PATH_DEFINITIONS>>,\n>\n")
    target_sources(${target} PRIVATE ${source})
    target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
  endif()
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs macro value)
    set(symbol kolBuildPath_${macro})
    set_property(TARGET ${target} APPEND PROPERTY KOL_BUILD_PATH_DECLARATIONS
      "extern const char ${symbol}[]\;\n#define ${macro} ${symbol}")
    set_property(TARGET ${target} APPEND PROPERTY KOL_BUILD_PATH_DEFINITIONS
      "extern const char ${symbol}[] = \"${value}\"\;")
  endwhile()
endfunction()

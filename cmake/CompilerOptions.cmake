# Warnings and sanitizers shared by every Kelvane target.
add_library(kelvane_options INTERFACE)
target_compile_options(kelvane_options INTERFACE -Wall -Wextra)
if(KELVANE_SANITIZE)
  target_compile_options(kelvane_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(kelvane_options INTERFACE -fsanitize=address,undefined)
endif()

# kelvane_add_library(name SOURCES...): a static library of the project with its options.
# Its files are compiled as one (up to eight at a time): the JSON and
# command-line libraries' templates were parsed and optimised again in each
# file, most of every build's time, the sanitizer build's above all.
function(kelvane_add_library name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  target_link_libraries(${name} PUBLIC kelvane_options)
  # Includes name the header's folder from the top of the tree.
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# kelvane_test_optimisation(target): a test program's own code (and, in the
# WebAssembly build, GoogleTest's) at -O1, compiled and linked. At the
# build's level (-O2 with the sanitizers, -O3 in the WebAssembly build, with
# binaryen's optimiser at each link) most of the whole check's time went to
# optimising test code that runs once. The code under test keeps the build's
# level and its sanitizers, and gives the same bits at any level: the
# WebAssembly build computes in the software 80-bit model, and the native
# build's x87 results are fixed by the library code, not by the tests.
function(kelvane_test_optimisation target)
  target_compile_options(${target} PRIVATE -O1)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -O1)
  endif()
endfunction()

# kelvane_add_gtest(name SOURCES... LIBS ...): a GoogleTest program registered with ctest.
function(kelvane_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelvane_test_support GTest::gtest_main)
  kelvane_test_optimisation(${name})
  # A program's test files compiled as one: each file alone compiled
  # GoogleTest's and the core's inline code again, half of the time.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  if(KELVANE_SOFT_EXTENDED)
    # Tests written for long double, run on the software model.
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/SoftExtendedTesting.h)
  endif()
  if(EMSCRIPTEN)
    # One ctest entry per program, run under Node; listing the tests would
    # start every program once more at build time. A test that needs what
    # Node lacks skips itself (tests/support/SkipUnderNode.h).
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# kelvane_add_qtest(name [UNPRIVILEGED] SOURCES... LIBS ...): a Qt Test
# program run headless; UNPRIVILEGED runs it as an ordinary user from a folder
# it cannot write (tests/support/run-unprivileged), even when ctest runs as root.
function(kelvane_add_qtest name)
  cmake_parse_arguments(ARG "UNPRIVILEGED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kelvane_test_support Qt6::Test Qt6::Widgets)
  kelvane_test_optimisation(${name})
  if(ARG_UNPRIVILEGED)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-unprivileged $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype")
endfunction()

# kelvane_module_library(name [DEPS libs...]): the library of one core module
# folder, made of every .cpp file in it, so that files can be added to a
# module without touching its build file.
function(kelvane_module_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    kelvane_add_library(${name} ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE kelvane_options ${ARG_DEPS})
  endif()
endfunction()

# kelvane_module_tests(name LIBS libs...): one GoogleTest program made of
# every *_test.cpp file in the current folder.
function(kelvane_module_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;X87_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(EMSCRIPTEN)
    # Tests whose reference is the x87 long double itself (its bits, or the C
    # library printing it) have no reference where long double is another
    # format.
    foreach(file ${ARG_X87_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  endif()
  if(sources)
    kelvane_add_gtest(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
endfunction()

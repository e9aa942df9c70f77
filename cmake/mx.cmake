# Small helpers shared by every folder's CMakeLists.txt.
#
# mx_library(<target> [DEPS <targets...>] [SYSTEM_DEPS <targets...>])
#   A static library made of every .cpp file of the calling folder. Headers sit
#   beside their sources and are included by folder ("textutil/strings.h"), so
#   the parent of the folder is the public include directory.
#
# mx_test(<target> [DEPS <targets...>])
#   One GoogleTest program of every .cpp file of the calling folder, registered
#   with CTest test by test.
#
# mx_bench(<target> <source> [DEPS <targets...>])
#   One Google Benchmark program, linked with the shared benchmark helpers
#   (mx_benchutil, bench/common).

function(mx_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_filename_component(_parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(NOT _srcs)
    # A folder whose sources have not landed yet: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${_parent})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_srcs})
  target_include_directories(${target} PUBLIC ${_parent})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

function(mx_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mx_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

function(mx_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mx_benchutil benchmark::benchmark)
endfunction()

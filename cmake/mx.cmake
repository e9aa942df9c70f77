# Small helpers shared by every folder's CMakeLists.txt.
#
# mx_library(<target> [DEPS <targets...>] [SYSTEM_DEPS <targets...>] [WHOLE])
#   A static library made of every .cpp file of the calling folder and of its
#   family subfolders (any subfolder without a CMakeLists.txt of its own, at
#   any depth). Public headers sit in the folder itself and are included by
#   folder ("textutil/strings.h"), so the parent of the folder is the public
#   include directory; a family subfolder holds sources and the headers only
#   its own sources include.
#   WHOLE: the library holds objects that register themselves while static
#   objects are constructed (settings items, factory entries), which nothing
#   refers to by name; every program that links it, directly or through
#   other libraries, takes all of its objects (mx_whole_archive).
#
# mx_whole_archive(<target>)
#   The WHOLE rule for a library made earlier: programs linking the target
#   take every object of its archive (--whole-archive), not only the ones
#   they refer to. The archive still links as usual, so its own
#   dependencies resolve after it.
#
# mx_test(<target> [DEPS <targets...>])
#   One GoogleTest program of every .cpp file of the calling folder, registered
#   with CTest test by test.
#
# mx_gui_test(<target> [DEPS <targets...>] [RCGEN])
#   One GoogleTest program of every .cpp file of the calling folder for the
#   window layer: linked with the test kit (plat_testkit, whose main runs
#   offscreen with the strict modal responder), registered test by test with
#   QT_QPA_PLATFORM=offscreen and the LeakSanitizer suppressions of
#   tests/lsan.supp. RCGEN hands the resource generator's path to the tests
#   as MX_RCGEN and builds it first.
#
# mx_bench(<target> <source> [DEPS <targets...>])
#   One Google Benchmark program, linked with the shared benchmark helpers
#   (mx_benchutil, bench/common).

# The .cpp files of a folder and of its family subfolders; a subfolder with a
# CMakeLists.txt is a target of its own and is left out, with all below it.
function(_mx_family_sources out dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/CMakeLists.txt)
  set(_own)
  foreach(_f ${_all})
    get_filename_component(_n ${_f} NAME)
    if(_n STREQUAL "CMakeLists.txt")
      get_filename_component(_d ${_f} DIRECTORY)
      list(APPEND _own ${_d}/)
    endif()
  endforeach()
  set(_srcs)
  foreach(_f ${_all})
    if(_f MATCHES "\\.cpp$")
      set(_keep ON)
      foreach(_o ${_own})
        string(FIND ${_f} ${_o} _at)
        if(_at EQUAL 0)
          set(_keep OFF)
        endif()
      endforeach()
      if(_keep)
        list(APPEND _srcs ${_f})
      endif()
    endif()
  endforeach()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

function(mx_whole_archive target)
  # Link options travel to every program that links the target, also
  # through other static libraries; the group is kept whole, so several
  # such archives each get their own pair of switches.
  target_link_options(${target} INTERFACE
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:${target}> -Wl,--no-whole-archive")
endfunction()

function(mx_library target)
  cmake_parse_arguments(ARG "WHOLE" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  _mx_family_sources(_srcs ${CMAKE_CURRENT_SOURCE_DIR})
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
  if(ARG_WHOLE)
    mx_whole_archive(${target})
  endif()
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

function(mx_gui_test target)
  cmake_parse_arguments(ARG "RCGEN" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${_srcs})
  target_link_libraries(${target} PRIVATE plat_testkit ${ARG_DEPS} mx_testsupport GTest::gtest)
  if(ARG_RCGEN)
    target_compile_definitions(${target} PRIVATE MX_RCGEN="$<TARGET_FILE:rcgen>")
    add_dependencies(${target} rcgen)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    DISCOVERY_TIMEOUT 60)
endfunction()

function(mx_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mx_benchutil benchmark::benchmark)
endfunction()

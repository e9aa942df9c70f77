# Small helpers shared by every folder's CMakeLists.txt.
#
# mx_library(<target> [DEPS <targets...>] [SYSTEM_DEPS <targets...>] [WHOLE]
#            [NO_UNITY <files...>])
#   A static library (a shared one with MX_SHARED_LIBS) made of every .cpp file of the calling folder and of its
#   family subfolders (any subfolder without a CMakeLists.txt of its own, at
#   any depth). Public headers sit in the folder itself and are included by
#   folder ("textutil/strings.h"), so the parent of the folder is the public
#   include directory; a family subfolder holds sources and the headers only
#   its own sources include. A client library (under mervint/) is included
#   by its whole folder path, also where it sits inside another library's
#   folder ("link/net/host.h", "query/qgrid/cexg.h"): its include directory
#   is mervint/ itself, never the folder above a nested library.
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
# mx_test_groups(<target> <environment>)
#   Registers a GoogleTest program's tests with CTest a group at a time
#   (whole suites that follow each other, up to MX_TEST_GROUP tests in all,
#   or a run of MX_TEST_GROUP tests of a larger suite), listed after each link
#   (cmake/mxgroups.cmake); each group runs in <environment> in the
#   program's build folder. A test program's start-up and exit in the
#   sanitized build cost more than most of its tests, so one process a
#   group instead of one a test saves most of the suite's time. With
#   MX_TEST_GROUP 1 every test is a process of its own again. The test
#   build's programs load the tree's libraries as shared objects, whose
#   relocation costs each start a fifth of a second: a hundred tests a
#   process.
#
# mx_gui_test(<target> [DEPS <targets...>] [RCGEN])
#   One GoogleTest program of every .cpp file of the calling folder for the
#   window layer: linked with the test kit (plat_testkit, whose main runs
#   offscreen with the strict modal responder), registered test by test with
#   QT_QPA_PLATFORM=offscreen and the LeakSanitizer suppressions of
#   tests/lsan.supp. RCGEN hands the resource generator's path to the tests
#   as MX_RCGEN and builds it first.
#
# In a sanitizer build the test programs' own sources are compiled without
# the sanitizers' instrumentation and without debug information
# (mx_test_sources): the code under test, in
# the libraries, keeps it, and the programs still link the runtimes, so every
# fault in a library is reported as before. Instrumenting the tests' bodies
# (thousands of assertion expansions) cost over a third of each test file's
# compile for checks of the tests' own few lines.
#
# mx_pch_host_test()
#   With MX_PCH, the program whose precompiled header every test program
#   reuses: GoogleTest and the standard headers most tests include, parsed
#   once instead of in each of the tests' files. It is compiled with the
#   same flags as the tests (GCC refuses a header built otherwise and
#   quietly parses the headers again). The tests' files then see these
#   headers first, so a test file must still include what it uses itself.
#   The libraries take none: most of their files are small, and loading the
#   header cost them more than it saved.
#
# mx_bench(<target> <source> [DEPS <targets...>])
#   One Google Benchmark program, linked with the shared benchmark helpers
#   (mx_benchutil, bench/common).

# The client's folder: the one include directory of its libraries.
get_filename_component(_MX_CLIENT_DIR ${CMAKE_CURRENT_LIST_DIR}/../mervint ABSOLUTE)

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
  if(MX_SHARED_LIBS)
    return()  # a shared object is loaded whole
  endif()
  # Link options travel to every program that links the target, also
  # through other static libraries; the group is kept whole, so several
  # such archives each get their own pair of switches.
  target_link_options(${target} INTERFACE
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:${target}> -Wl,--no-whole-archive")
endfunction()

function(mx_unity target)
  cmake_parse_arguments(ARG "" "" "NO_UNITY" ${ARGN})
  if(NOT MX_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(_f ${ARG_NO_UNITY})
    if(NOT IS_ABSOLUTE ${_f})
      set(_f ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
    endif()
    if(NOT EXISTS ${_f})
      message(FATAL_ERROR "${target}: NO_UNITY names ${_f}, which does not exist")
    endif()
    set_source_files_properties(${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

function(mx_library target)
  cmake_parse_arguments(ARG "WHOLE" "" "DEPS;SYSTEM_DEPS;NO_UNITY" ${ARGN})
  _mx_family_sources(_srcs ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(_parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${_MX_CLIENT_DIR}/" _client)
  if(_client EQUAL 0)
    set(_parent ${_MX_CLIENT_DIR})
  endif()
  if(NOT _srcs)
    # A folder whose sources have not landed yet: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${_parent})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    return()
  endif()
  # STATIC, or SHARED with MX_SHARED_LIBS (BUILD_SHARED_LIBS). No
  # <target>_EXPORTS macro for a shared one: nothing reads it, and a macro
  # of its own would keep the library from the precompiled header it shares
  # with its neighbours (GCC and clang take one only with the same macros).
  add_library(${target} ${_srcs})
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  mx_unity(${target} NO_UNITY ${ARG_NO_UNITY})
  target_include_directories(${target} PUBLIC ${_parent})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  if(ARG_WHOLE)
    mx_whole_archive(${target})
  endif()
endfunction()

function(mx_test_sources target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12, optimising, takes a string built as std::string(a) + "b" for
    # a copy past the end of the temporary (a false alarm of that release's
    # libstdc++ inlining, gone in GCC 13): tests build their texts that way
    # all over.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
      -Wno-stringop-overread -Wno-restrict)
  endif()
  if(MX_SANITIZE)
    # Nor with line tables: a test's failure names its file and line
    # itself, and a sanitizer's report names the test's functions; the
    # tables cost a quarter of each test file's compile.
    target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
  endif()
  if(MX_PCH)
    # One code model for every test program, whether or not it links Qt
    # (whose targets ask for -fPIC) and one thread model (-pthread, which
    # programs linking Threads get): GCC takes a precompiled header only
    # into files compiled with the same code model and macros.
    target_compile_options(${target} PRIVATE -fPIC -pthread)
    if(TARGET mx_pch_test AND NOT target STREQUAL "mx_pch_test")
      target_precompile_headers(${target} REUSE_FROM mx_pch_test)
    endif()
  endif()
endfunction()

set(_MX_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <deque> <functional> <map> <memory> <mutex>
  <optional> <set> <sstream> <string> <string_view> <tuple>
  <unordered_map> <utility> <variant> <vector>)

macro(mx_pch_host_test)
  if(MX_PCH)
    add_executable(mx_pch_test ${CMAKE_SOURCE_DIR}/cmake/pch/test_host.cpp)
    mx_test_sources(mx_pch_test)
    target_link_libraries(mx_pch_test PRIVATE GTest::gtest Threads::Threads)
    target_precompile_headers(mx_pch_test PRIVATE ${_MX_PCH_STD} <gtest/gtest.h>)
  endif()
endmacro()

# The targets below a folder, at any depth.
function(_mx_dir_targets out dir)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    _mx_dir_targets(_more ${_s})
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# Whether target links host, directly or through other targets.
function(_mx_links out target host)
  set(_seen)
  set(_todo ${target})
  set(_found OFF)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t STREQUAL host)
      set(_found ON)
      break()
    endif()
    if(NOT TARGET ${_t} OR _t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_libs ${_t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_libs ${_t} LINK_LIBRARIES)
    endif()
    if(_libs)
      list(APPEND _todo ${_libs})
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# mx_client_pch(<host> <headers...>)
#   With MX_PCH, the client's libraries of the calling folder that link
#   <host> (and so are compiled with its flags: the window layer's Qt
#   macros and code model) take the standard headers and <headers...> from
#   one header precompiled once, by <host>. Their files are mostly dialogs
#   and windows that parse the same window classes and global state before a
#   line of their own; the smaller libraries below the host take none.
#   A file must still include what it uses itself.
function(mx_client_pch host)
  if(NOT MX_PCH)
    return()
  endif()
  target_precompile_headers(${host} PRIVATE ${_MX_PCH_STD} ${ARGN})
  _mx_dir_targets(_all ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_t ${_all})
    get_target_property(_type ${_t} TYPE)
    if(_t STREQUAL host OR NOT _type MATCHES "^(STATIC|SHARED)_LIBRARY$")
      continue()
    endif()
    _mx_links(_uses ${_t} ${host})
    if(_uses)
      target_precompile_headers(${_t} REUSE_FROM ${host})
    endif()
  endforeach()
endfunction()

set(MX_TEST_GROUP 100 CACHE STRING "Largest number of tests CTest runs in one process of a test program")

function(mx_test_groups target env)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  string(REPLACE ";" "|" _env "${env}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:${target}>" "-DOUT=${_list}"
            "-DDIR=${CMAKE_CURRENT_BINARY_DIR}" "-DENV=${_env}"
            -DMAX=${MX_TEST_GROUP} -DTIMEOUT=1200
            -P ${CMAKE_SOURCE_DIR}/cmake/mxgroups.cmake
    BYPRODUCTS ${_list}
    VERBATIM)
  file(WRITE ${_include}
    "if(EXISTS \"${_list}\")\n"
    "  include(\"${_list}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

function(mx_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${target} ${_srcs})
  mx_test_sources(${target})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mx_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  mx_test_groups(${target} "QT_QPA_PLATFORM=offscreen")
endfunction()

function(mx_gui_test target)
  cmake_parse_arguments(ARG "RCGEN" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${_srcs})
  mx_test_sources(${target})
  target_link_libraries(${target} PRIVATE plat_testkit ${ARG_DEPS} mx_testsupport GTest::gtest)
  if(ARG_RCGEN)
    target_compile_definitions(${target} PRIVATE MX_RCGEN="$<TARGET_FILE:rcgen>")
    add_dependencies(${target} rcgen)
  endif()
  mx_test_groups(${target}
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endfunction()

function(mx_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} mx_benchutil benchmark::benchmark)
endfunction()

# Script mode (cmake -P): clang reads every unit of the tree for its
# warnings and errors, without making objects (-fsyntax-only), so a build
# with GCC still learns what clang says of the sources. Clang's warnings
# come from its front end, which this pass runs whole; only code
# generation is left out.
#
#   MODE=setup: configures DIR with clang as scripts/check-clang does
#     (Debug, tests and test hooks on) and makes the generated sources the
#     units include (the resource sets' tables and headers, by building the
#     custom commands' outputs). The tests and the client's libraries take
#     their standard and framework headers from a precompiled header
#     (MX_PCH), built here: a header clang warns of fails the setup, and
#     the units it serves are read in three fifths of the time.
#   MODE=slice: compiles the units SLICE, SLICE+SLICES, SLICE+2*SLICES ...
#     of DIR's compile_commands.json in turn; fails when a compile fails
#     or prints a warning or an error, and lists them.
#
# Inputs (-D): MODE, DIR, SOURCE (setup), SLICE and SLICES (slice).

if(MODE STREQUAL "setup")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env CC=clang CXX=clang++
            ${CMAKE_COMMAND} -S ${SOURCE} -B ${DIR} -G Ninja -DCMAKE_BUILD_TYPE=Debug
            -DMX_BUILD_TESTS=ON -DMX_TEST_HOOKS=ON -DMX_BUILD_BENCH=OFF -DMX_PCH=ON -DMX_CCACHE=OFF
    RESULT_VARIABLE _rc
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(NOTICE "${_out}")
    message(FATAL_ERROR "clang does not configure the tree (above)")
  endif()
  find_program(_ninja ninja REQUIRED)
  execute_process(COMMAND ${_ninja} -C ${DIR} -t targets all OUTPUT_VARIABLE _targets RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "ninja cannot list the targets of ${DIR}")
  endif()
  # The outputs of custom commands, by their paths in the build folder
  # (the helper targets CMake makes for every folder left out), and the
  # precompiled headers.
  string(REGEX MATCHALL "\n[^/\n][^:\n]*: CUSTOM_COMMAND" _lines "\n${_targets}")
  string(REGEX MATCHALL "\n[^/\n][^:\n]*\\.pch: [^\n]*" _pch "\n${_targets}")
  set(_generated)
  foreach(_l IN LISTS _lines _pch)
    string(REGEX REPLACE "^\n([^:]*): .*$" "\\1" _t "${_l}")
    if(NOT _t MATCHES "\\.util$")
      list(APPEND _generated ${_t})
    endif()
  endforeach()
  if(_generated)
    execute_process(COMMAND ${_ninja} -C ${DIR} ${_generated}
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0 OR _out MATCHES "warning:")
      message(NOTICE "${_out}")
      message(FATAL_ERROR "clang does not build the generated sources cleanly (above)")
    endif()
  endif()
  return()
endif()

if(NOT MODE STREQUAL "slice")
  message(FATAL_ERROR "MODE must be setup or slice")
endif()
file(READ ${DIR}/compile_commands.json _json)
string(JSON _count LENGTH "${_json}")
set(_failed 0)
set(_report "")
set(_i ${SLICE})
while(_i LESS _count)
  string(JSON _dir GET "${_json}" ${_i} directory)
  string(JSON _cmd GET "${_json}" ${_i} command)
  string(JSON _file GET "${_json}" ${_i} file)
  separate_arguments(_args UNIX_COMMAND "${_cmd}")
  # No object: drop "-o <file>".
  list(FIND _args "-o" _o)
  if(_o GREATER_EQUAL 0)
    list(REMOVE_AT _args ${_o})
    list(REMOVE_AT _args ${_o})
  endif()
  list(INSERT _args 1 -fsyntax-only)
  execute_process(COMMAND ${_args} WORKING_DIRECTORY ${_dir}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR _out MATCHES "(warning|error):")
    math(EXPR _failed "${_failed} + 1")
    string(APPEND _report "${_file}:\n${_out}\n")
  endif()
  math(EXPR _i "${_i} + ${SLICES}")
endwhile()
if(_failed GREATER 0)
  message(NOTICE "${_report}")
  message(FATAL_ERROR "clang warns in ${_failed} unit(s) (above)")
endif()
message(STATUS "clang reads this slice without a warning")

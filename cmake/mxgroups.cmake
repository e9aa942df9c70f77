# Script mode (cmake -P), run after a test program is linked: lists its
# tests and writes the CTest file that registers them a group at a time.
#
# Each group is one run of the program over whole suites that follow each
# other, as many as keep the run within MAX tests (named by the first and
# the last, "program/SuiteA.*..SuiteD.*"); a suite larger than MAX is cut into runs of
# MAX of its own ("program/Suite.*#2" and so on). The program's start-up and
# exit, which in a sanitized build cost more than most tests (and most
# suites hold a few tests), are paid once a group instead of once a test or
# a suite. A failing test is named in the group's output by GoogleTest.
#
# Inputs (-D): EXE the program, OUT the file to write, DIR the working
# folder, ENV the environment as a list joined with "|", MAX the largest
# group, TIMEOUT the seconds one group may take.

# The program lists its tests in the environment its tests run in.
string(REPLACE "|" ";" _env "${ENV}")
foreach(_e IN LISTS _env)
  if(_e MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${DIR}"
  OUTPUT_VARIABLE _out
  RESULT_VARIABLE _rc
  TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${_rc}):\n${_out}")
endif()

get_filename_component(_prog "${EXE}" NAME)

set(_text "")

# Writes one CTest entry: the program over the filter.
macro(_mx_add name filter)
  string(APPEND _text
    "add_test([=[${name}]=] \"${EXE}\" [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${DIR}\""
    " TIMEOUT ${TIMEOUT} ENVIRONMENT \"${_env}\")\n")
endmacro()

# The suites gathered for the next run, and their number of tests.
set(_pack "")
set(_packed 0)
macro(_mx_flush_pack)
  if(_pack)
    list(GET _pack 0 _first)
    list(GET _pack -1 _last)
    if(_first STREQUAL _last)
      set(_name "${_first}*")
    else()
      set(_name "${_first}*..${_last}*")
    endif()
    list(JOIN _pack "*:" _filter)
    _mx_add("${_prog}/${_name}" "${_filter}*")
    set(_pack "")
    set(_packed 0)
  endif()
endmacro()

# A suite of _count tests (_names): into the next run while that stays
# within MAX tests, else into a run of its own, cut into runs of MAX.
macro(_mx_suite)
  if(_suite)
    if(_count GREATER MAX)
      _mx_flush_pack()
      set(_part 0)
      set(_run "")
      foreach(_n IN LISTS _names)
        list(APPEND _run "${_n}")
        list(LENGTH _run _len)
        if(_len EQUAL MAX)
          math(EXPR _part "${_part} + 1")
          list(JOIN _run ":" _filter)
          _mx_add("${_prog}/${_suite}*#${_part}" "${_filter}")
          set(_run "")
        endif()
      endforeach()
      if(_run)
        math(EXPR _part "${_part} + 1")
        list(JOIN _run ":" _filter)
        _mx_add("${_prog}/${_suite}*#${_part}" "${_filter}")
      endif()
    else()
      math(EXPR _sum "${_packed} + ${_count}")
      if(_sum GREATER MAX)
        _mx_flush_pack()
      endif()
      list(APPEND _pack "${_suite}")
      math(EXPR _packed "${_packed} + ${_count}")
    endif()
  endif()
endmacro()

string(REPLACE "\n" ";" _lines "${_out}")
set(_suite "")
set(_names "")
set(_count 0)
foreach(_l IN LISTS _lines)
  # Comments after a name ("  # GetParam() = ...") are dropped.
  string(REGEX REPLACE "  +#.*$" "" _l "${_l}")
  if(_l MATCHES "^([^ ].*\\.)$")
    _mx_suite()
    set(_suite "${CMAKE_MATCH_1}")
    set(_names "")
    set(_count 0)
  elseif(_l MATCHES "^  ([^ ]+)$" AND _suite)
    list(APPEND _names "${_suite}${CMAKE_MATCH_1}")
    math(EXPR _count "${_count} + 1")
  endif()
endforeach()
_mx_suite()
_mx_flush_pack()

file(WRITE "${OUT}" "${_text}")

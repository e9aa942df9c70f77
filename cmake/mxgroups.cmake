# Script mode (cmake -P), run after a test program is linked: lists its
# tests and writes the CTest file that registers them a group at a time.
#
# Each group is one run of the program over the tests of one suite, at most
# MAX of them (a larger suite is cut into runs of MAX, named "Suite.*#2" and
# so on), so the program's start-up and exit, which in a sanitized build
# cost more than most tests, are paid once a group instead of once a test.
# A failing test is named in the group's output by GoogleTest.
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
set(_suite "")
set(_names "")
set(_part 0)

# Writes the group of the tests gathered so far.
macro(_mx_flush whole)
  if(_names)
    math(EXPR _part "${_part} + 1")
    if(${whole})
      set(_filter "${_suite}*")
    else()
      list(JOIN _names ":" _filter)
    endif()
    set(_name "${_prog}/${_suite}*")
    if(_part GREATER 1 OR NOT ${whole})
      set(_name "${_name}#${_part}")
    endif()
    string(APPEND _text
      "add_test([=[${_name}]=] \"${EXE}\" [=[--gtest_filter=${_filter}]=])\n"
      "set_tests_properties([=[${_name}]=] PROPERTIES WORKING_DIRECTORY \"${DIR}\""
      " TIMEOUT ${TIMEOUT} ENVIRONMENT \"${_env}\")\n")
    set(_names "")
  endif()
endmacro()

string(REPLACE "\n" ";" _lines "${_out}")
set(_count 0)
set(_whole TRUE)
foreach(_l IN LISTS _lines)
  # Comments after a name ("  # GetParam() = ...") are dropped.
  string(REGEX REPLACE "  +#.*$" "" _l "${_l}")
  if(_l MATCHES "^([^ ].*\\.)$")
    _mx_flush(_whole)
    set(_suite "${CMAKE_MATCH_1}")
    set(_part 0)
    set(_count 0)
    set(_whole TRUE)
  elseif(_l MATCHES "^  ([^ ]+)$" AND _suite)
    list(APPEND _names "${_suite}${CMAKE_MATCH_1}")
    math(EXPR _count "${_count} + 1")
    if(_count EQUAL MAX)
      # A suite larger than a group: its runs name their tests.
      set(_whole FALSE)
      _mx_flush(_whole)
      set(_count 0)
    endif()
  endif()
endforeach()
_mx_flush(_whole)

file(WRITE "${OUT}" "${_text}")

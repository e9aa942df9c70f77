# merovanix /g: the connection-profile dialog (376) answered Cancel ends the
# run with status 0 and leaves the machine settings file behind.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/responder.txt" "dialog 376 \"\" -> answer IDCANCEL\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${WORK}/run
          MX_TEST_RESPONDER=${WORK}/responder.txt MX_TEST_TRANSCRIPT=${WORK}/transcript.txt
          LSAN_OPTIONS=suppressions=${LSAN}
          ${PROGRAM} /g
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}, expected 0")
endif()
if(NOT EXISTS "${WORK}/local_settings.ini")
  message(FATAL_ERROR "local_settings.ini was not written")
endif()
file(READ "${WORK}/transcript.txt" transcript)
string(FIND "${transcript}" "modal dialog 376 " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the transcript does not name dialog 376:\n${transcript}")
endif()
string(FIND "${transcript}" "unexpected" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "unexpected modal requests:\n${transcript}")
endif()

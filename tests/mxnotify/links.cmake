# The notifier links nothing of the client's window side: the link line of
# `mxnotify` (ninja's own record of it) names none of these libraries
# (archives, or shared objects in a build with MX_SHARED_LIBS).
# Usage: cmake -DNINJA=... -DBUILD=... -P links.cmake
set(_client mx_core mx_frame link_ui mx_app mx_mainwnd mx_query mx_qgrid mx_kits mx_output mx_chart res_client)
execute_process(COMMAND ${NINJA} -C ${BUILD} -t commands mxnotify OUTPUT_VARIABLE _cmds RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ninja could not list the commands of mxnotify")
endif()
string(REGEX MATCH "[^\n]*-o [^ ]*mxnotify [^\n]*" _link "${_cmds}")
if(_link STREQUAL "")
  message(FATAL_ERROR "no link line for mxnotify")
endif()
foreach(_t ${_client})
  if(_link MATCHES "/lib${_t}\\.(a|so)( |$)")
    message(FATAL_ERROR "mxnotify links the client's ${_t}")
  endif()
endforeach()
if(NOT _link MATCHES "/libmx_notifycore\\.(a|so)( |$)")
  message(FATAL_ERROR "mxnotify does not link mx_notifycore")
endif()
message(STATUS "mxnotify links no client target")

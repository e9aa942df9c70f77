# The fuzz programs of the readers of outside input.
#
# mx_fuzz(<name> SOURCE <file.cpp> [DEPS <targets...>] [DICT <file>] [MAXLEN <n>]
#         [CORPUS <folder>])
#   <file.cpp> (in the calling folder's fuzz/ subfolder) defines
#   LLVMFuzzerTestOneInput (with the helpers of tests/common/fuzzinput.h:
#   both programs link mx_testsupport); its checked-in corpus is
#   fuzz/corpus/<name>/ unless CORPUS names another folder.
#   - Every build: test_<name>_fuzzreplay runs the entry over each file of
#     the corpus (tests/libs/expr/fuzz/replay_main.cpp), registered as the
#     test <name>_fuzz_corpus, so that an input that once crashed stays
#     mended under the sanitizer build.
#   - With MX_FUZZ (clang): the libFuzzer program <name>_fuzz, with the
#     address and undefined-behaviour sanitizers (undefined behaviour stops
#     the run), and a line "<program> <corpus> <dict> <maxlen>" in
#     <build>/fuzz.d/<name>.txt for scripts/fuzz. The target mx_fuzz_all
#     builds every program.
#
# With MX_FUZZ every static library of libs/ and platform/ is compiled with
# libFuzzer's coverage and the same sanitizers, so the programs see into them.

option(MX_FUZZ "Build the libFuzzer programs of the readers (clang only)" OFF)
set(MX_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

if(MX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MX_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_custom_target(mx_fuzz_all)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/fuzz.d)
  # The static libraries below a folder, at any depth.
  function(_mx_fuzz_instrument dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t ${_targets})
      get_target_property(_type ${_t} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        target_compile_options(${_t} PRIVATE ${MX_FUZZ_FLAGS})
      endif()
    endforeach()
    get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_s ${_subs})
      _mx_fuzz_instrument(${_s})
    endforeach()
  endfunction()
  _mx_fuzz_instrument(${CMAKE_SOURCE_DIR}/libs)
  _mx_fuzz_instrument(${CMAKE_SOURCE_DIR}/platform)
endif()

function(mx_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;DICT;MAXLEN;CORPUS" "DEPS" ${ARGN})
  set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(ARG_CORPUS)
    set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
  endif()
  add_executable(test_${name}_fuzzreplay ${ARG_SOURCE}
                 ${CMAKE_SOURCE_DIR}/tests/libs/expr/fuzz/replay_main.cpp)
  target_link_libraries(test_${name}_fuzzreplay PRIVATE ${ARG_DEPS} mx_testsupport)
  add_test(NAME ${name}_fuzz_corpus COMMAND test_${name}_fuzzreplay ${_corpus})
  set_tests_properties(${name}_fuzz_corpus PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  if(MX_FUZZ)
    add_executable(${name}_fuzz ${ARG_SOURCE})
    target_compile_options(${name}_fuzz PRIVATE ${MX_FUZZ_FLAGS} -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_DEPS} mx_testsupport)
    add_dependencies(mx_fuzz_all ${name}_fuzz)
    mx_fuzz_manifest(${name}_fuzz ${_corpus} "${ARG_DICT}" "${ARG_MAXLEN}")
  endif()
endfunction()

# The line scripts/fuzz reads for one program: path, corpus, dictionary
# ("-" when none) and longest input (default 4096).
function(mx_fuzz_manifest target corpus dict maxlen)
  if(NOT MX_FUZZ)
    return()
  endif()
  if(dict STREQUAL "")
    set(dict "-")
  elseif(NOT IS_ABSOLUTE ${dict})
    set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${dict})
  endif()
  if(maxlen STREQUAL "")
    set(maxlen 4096)
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz.d/${target}.txt
       CONTENT "$<TARGET_FILE:${target}> ${corpus} ${dict} ${maxlen}\n")
endfunction()

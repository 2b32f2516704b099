# Every installed header compiles by itself, included first and alone, with
# g++ and with clang++ under the strict warnings a host may build with
# (-Wall -Wextra -Wshadow -Wpedantic -Wconversion -Werror): the development
# component installed into an empty prefix, one translation unit per header.
# Under g++'s C++17 each stops with one error, the line that names the fix.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder>
#         -DGXX=<g++> -DCLANGXX=<clang++> -P HeadersAloneTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${DEST}")
set(configuration)
if(CONFIG)
  set(configuration --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" --component development
  ${configuration}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install --component development failed (${status}):\n${output}")
endif()

set(root "${DEST}/prefix/include/feldstamm")
file(GLOB_RECURSE header_files RELATIVE "${root}" "${root}/*.h")
list(SORT header_files)
if(header_files STREQUAL "")
  message(FATAL_ERROR "the development component installs no header into ${root}")
endif()
set(units)
foreach(head IN LISTS header_files)
  string(MAKE_C_IDENTIFIER "${head}" name)
  set(einheit "${DEST}/units/${name}.cpp")
  file(WRITE "${einheit}" "#include \"${head}\"\n")
  list(APPEND units "${einheit}")
endforeach()

set(errors "")
foreach(compiler IN ITEMS "${GXX}" "${CLANGXX}")
  # One run of the compiler, each file its own translation unit.
  execute_process(COMMAND "${compiler}" -std=c++20 -Wall -Wextra -Wshadow -Wpedantic -Wconversion -Werror
                          -fsyntax-only "-I${root}" ${units}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND errors "${compiler}:\n${output}\n")
  endif()
endforeach()
# One compiler run per header: each must fail by itself, with one error.
set(expected_line "feldstamm's headers need C++20 (-std=c++20)")
foreach(einheit IN LISTS units)
  execute_process(COMMAND "${GXX}" -std=c++17 -fsyntax-only -fno-diagnostics-show-caret "-I${root}" "${einheit}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCHALL "[^\n]*error:[^\n]*" error_lines "${output}")
  list(LENGTH error_lines error_count)
  string(FIND "${error_lines}" "#error \"${expected_line}\"" position)
  if(status EQUAL 0 OR NOT error_count EQUAL 1 OR position EQUAL -1)
    file(READ "${einheit}" included)
    string(APPEND errors "${GXX} -std=c++17, ${included}does not stop with the one line '${expected_line}':\n${output}\n")
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "installed headers that do not compile alone:\n${errors}")
endif()
list(LENGTH header_files count)
message(STATUS "${count} headers, each alone, with ${GXX} and ${CLANGXX}")

# The installed CMake package refuses, at configure time and in one line, a
# host compiler whose C++ objects the libraries cannot share: the example
# host configured against the installed tree, case by case. libc++ is
# stood in for by the build's compiler defining libc++'s version macro, so
# that no libc++ needs to be installed.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder> -DCXX=<compiler>
#         -DGENERATOR=<generator> -P CompilerRefusalTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${DEST}")
set(configuration)
if(CONFIG)
  set(configuration --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" ${configuration}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()
file(WRITE "${DEST}/libcxx/c++" "#!/bin/sh\nexec '${CXX}' -D_LIBCPP_VERSION=14000 \"$@\"\n")
file(CHMOD "${DEST}/libcxx/c++" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# <name>|<compiler>|<flags>|<what the line says, or nothing when accepted>
set(cases
  "accepted|${CXX}||"
  "libc++|${DEST}/libcxx/c++||uses libc++, not libstdc++"
  "old string ABI|${CXX}|-D_GLIBCXX_USE_CXX11_ABI=0|has the old C++ string ABI (_GLIBCXX_USE_CXX11_ABI=0)")
set(errors)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 compiler)
  list(GET case 2 flags)
  list(GET case 3 expected)
  set(bau "${DEST}/bau-${name}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${DEST}/prefix/share/doc/feldstamm-dev/examples"
    -B "${bau}" "-DCMAKE_CXX_COMPILER=${compiler}" "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_PREFIX_PATH=${DEST}/prefix"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND errors "${name}: refused:\n${output}\n")
    endif()
    continue()
  endif()
  string(REGEX MATCHALL "\n   feldstamm: [^\n]*" lines "${output}")
  list(LENGTH lines count)
  string(FIND "${lines}" "${expected}" position)
  if(status EQUAL 0 OR NOT count EQUAL 1 OR position EQUAL -1)
    string(APPEND errors "${name}: not refused in one line that says '${expected}':\n${output}\n")
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "${errors}")
endif()

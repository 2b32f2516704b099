# A Windows host built from the Windows ZIP alone: cpack makes the ZIP of
# this build, the example host (examples/) is cross-built against the CMake
# package in it, and runs under Wine with the ZIP's DLLs (the host's
# libraries, the plug-in, the compiler's runtime) beside it.
# Every link of the pages in the ZIP resolves there.
#
#   cmake -DBUILD=<build tree> -DSOURCE=<source tree> -DDEST=<scratch folder> -DCPACK=<cpack>
#         -DTOOLCHAIN=<toolchain file> -DGENERATOR=<generator> -DWINE=<wine command> -P WindowsKitTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${SOURCE}/tests/install/FirstHostAnswers.cmake")
include("${SOURCE}/tests/docs/DocLinks.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}/kit")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G ZIP -B "${DEST}/zip"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed (${status}):\n${output}")
endif()
file(GLOB zip "${DEST}/zip/*.zip")
list(LENGTH zip count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} ZIPs instead of one: ${zip}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}" WORKING_DIRECTORY "${DEST}/kit"
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB kit LIST_DIRECTORIES true "${DEST}/kit/*")
list(LENGTH kit count)
if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${kit}")
  message(FATAL_ERROR "the ZIP holds ${kit}, not one folder")
endif()
check_doc_links("${kit}")

execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${SOURCE}/examples" -B "${DEST}/bau"
  "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DCMAKE_BUILD_TYPE=Release "-Dfeldstamm_DIR=${kit}/lib/cmake/feldstamm"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example host does not configure against the Windows kit:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${DEST}/bau"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example host does not build against the Windows kit:\n${output}")
endif()

# Windows finds a program's DLLs beside it.
file(GLOB dlls "${kit}/bin/*.dll")
file(COPY ${dlls} DESTINATION "${DEST}/bau")
execute_process(COMMAND ${WINE} "${DEST}/bau/first_host.exe" feldstamm.dll WORKING_DIRECTORY "${DEST}/bau"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
check_first_host("Windows kit, under Wine" "${status}" "${output}" "${errors}")

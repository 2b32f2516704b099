# Another project builds on feldstamm (tests/install/outer/) and the example
# host (examples/) in it answers through the plug-in: as a subproject,
# fetched from a local clone, or found as the installed CMake package.
#
#   cmake -DKIND=subdirectory|fetch|packaging -DQUELLE=<source tree> -DDEST=<scratch folder>
#         -DCXX=<compiler> -DGENERATOR=<generator> [-DBUILD=<build tree> -DCONFIG=<config>]
#         [-DCXXFLAGS=... -DEXEFLAGS=... -DSHAREDFLAGS=... -DMODULEFLAGS=...]
#         [-DGIT=<git>] -P OuterProjectTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/FirstHostAnswers.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
set(optionen "-DOUTER_KIND=${KIND}" "-DFELDSTAMM_EXAMPLE=${QUELLE}/examples" "-DCMAKE_CXX_COMPILER=${CXX}"
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXEFLAGS}"
  "-DCMAKE_SHARED_LINKER_FLAGS=${SHAREDFLAGS}" "-DCMAKE_MODULE_LINKER_FLAGS=${MODULEFLAGS}")
if(KIND STREQUAL "fetch")
  # A clone of the source's repository, at the commit checked out there.
  execute_process(COMMAND "${GIT}" -C "${QUELLE}" rev-parse HEAD
    OUTPUT_VARIABLE stand OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${GIT}" clone --quiet --no-checkout "${QUELLE}" "${DEST}/klon" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND optionen "-DFELDSTAMM_SOURCE=${DEST}/klon" "-DFELDSTAMM_STAND=${stand}")
elseif(KIND STREQUAL "packaging")
  set(konfiguration)
  if(CONFIG)
    set(konfiguration --config "${CONFIG}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" ${konfiguration}
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${ausgabe}")
  endif()
  list(APPEND optionen "-DCMAKE_PREFIX_PATH=${DEST}/prefix")
else()
  list(APPEND optionen "-DFELDSTAMM_SOURCE=${QUELLE}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${CMAKE_CURRENT_LIST_DIR}/outer" -B "${DEST}/bau"
  ${optionen}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outer project (${KIND}) stops at configure time:\n${ausgabe}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${DEST}/bau" --parallel 4
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outer project (${KIND}) does not build:\n${ausgabe}")
endif()

file(READ "${DEST}/bau/plugin-pfad.txt" plugin)
if(KIND STREQUAL "packaging" AND NOT plugin MATCHES "^${DEST}/prefix/")
  message(FATAL_ERROR "feldstamm::plugin names ${plugin}, not the installed plug-in")
endif()
# Without an argument, the plug-in that the target names.
execute_process(COMMAND "${DEST}/bau/example/first_host"
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
check_first_host("${KIND}" "${status}" "${ausgabe}" "${fehler}")

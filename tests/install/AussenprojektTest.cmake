# Another project builds on feldstamm (tests/install/aussen/) and its program
# answers through the plug-in: as a subproject, fetched from a local clone,
# or found as the installed CMake package.
#
#   cmake -DART=unterordner|abholen|paket -DQUELLE=<source tree> -DZIEL=<scratch folder>
#         -DCXX=<compiler> -DGENERATOR=<generator> [-DBUILD=<build tree> -DCONFIG=<config>]
#         [-DCXXFLAGS=... -DEXEFLAGS=... -DSHAREDFLAGS=... -DMODULEFLAGS=...]
#         [-DGIT=<git>] -P AussenprojektTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${ZIEL}")
file(MAKE_DIRECTORY "${ZIEL}")
set(optionen "-DAUSSEN_ART=${ART}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXEFLAGS}"
  "-DCMAKE_SHARED_LINKER_FLAGS=${SHAREDFLAGS}" "-DCMAKE_MODULE_LINKER_FLAGS=${MODULEFLAGS}")
if(ART STREQUAL "abholen")
  # A clone of the source's repository, at the commit checked out there.
  execute_process(COMMAND "${GIT}" -C "${QUELLE}" rev-parse HEAD
    OUTPUT_VARIABLE stand OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${GIT}" clone --quiet --no-checkout "${QUELLE}" "${ZIEL}/klon" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND optionen "-DFELDSTAMM_QUELLE=${ZIEL}/klon" "-DFELDSTAMM_STAND=${stand}")
elseif(ART STREQUAL "paket")
  set(konfiguration)
  if(CONFIG)
    set(konfiguration --config "${CONFIG}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${ZIEL}/prefix" ${konfiguration}
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${ausgabe}")
  endif()
  list(APPEND optionen "-DCMAKE_PREFIX_PATH=${ZIEL}/prefix")
else()
  list(APPEND optionen "-DFELDSTAMM_QUELLE=${QUELLE}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${CMAKE_CURRENT_LIST_DIR}/aussen" -B "${ZIEL}/bau"
  ${optionen}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outer project (${ART}) stops at configure time:\n${ausgabe}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${ZIEL}/bau" --parallel 4
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outer project (${ART}) does not build:\n${ausgabe}")
endif()

file(READ "${ZIEL}/bau/plugin-pfad.txt" plugin)
if(ART STREQUAL "paket" AND NOT plugin MATCHES "^${ZIEL}/prefix/")
  message(FATAL_ERROR "feldstamm::plugin names ${plugin}, not the installed plug-in")
endif()
execute_process(COMMAND "${ZIEL}/bau/aussenprogramm" "${plugin}"
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
if(NOT status EQUAL 0 OR NOT ausgabe STREQUAL "09 C\n")
  message(FATAL_ERROR "the outer project's program (${ART}) answered '${ausgabe}' (exit ${status}), "
    "not '09 C':\n${fehler}")
endif()

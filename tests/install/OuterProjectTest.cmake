# Another project builds on feldstamm (tests/install/outer/) and the example
# host (examples/) in it answers through the plug-in: as a subproject,
# fetched from a local clone, or found as the installed CMake package.
#
#   cmake -DKIND=subdirectory|fetch|packaging -DSOURCE=<source tree> -DDEST=<scratch folder>
#         -DCXX=<compiler> -DGENERATOR=<generator> [-DBUILD=<build tree> -DCONFIG=<config>]
#         [-DCXXFLAGS=... -DEXEFLAGS=... -DSHAREDFLAGS=... -DMODULEFLAGS=...]
#         [-DGIT=<git>] -P OuterProjectTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/FirstHostAnswers.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
# Against the package, the example as the development files install it.
set(example "${SOURCE}/examples")
if(KIND STREQUAL "packaging")
  set(example "${DEST}/prefix/share/doc/feldstamm-dev/examples")
endif()
set(options "-DOUTER_KIND=${KIND}" "-DFELDSTAMM_EXAMPLE=${example}" "-DCMAKE_CXX_COMPILER=${CXX}"
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXEFLAGS}"
  "-DCMAKE_SHARED_LINKER_FLAGS=${SHAREDFLAGS}" "-DCMAKE_MODULE_LINKER_FLAGS=${MODULEFLAGS}")
if(KIND STREQUAL "fetch")
  # A clone of the source's repository, at the commit checked out there.
  execute_process(COMMAND "${GIT}" -C "${SOURCE}" rev-parse HEAD
    OUTPUT_VARIABLE stand OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${GIT}" clone --quiet --no-checkout "${SOURCE}" "${DEST}/klon" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND options "-DFELDSTAMM_SOURCE=${DEST}/klon" "-DFELDSTAMM_GIT_TAG=${stand}")
elseif(KIND STREQUAL "packaging")
  set(configuration)
  if(CONFIG)
    set(configuration --config "${CONFIG}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" ${configuration}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
  endif()
  list(APPEND options "-DCMAKE_PREFIX_PATH=${DEST}/prefix")
endif()

# The builds: one with the given generator; as a subproject, from a folder
# whose name holds what a shell or make would read (a space, $, #, ', ü),
# with Ninja and with Unix Makefiles, whose link lines differ. Ninja's build
# folder has such a name too; the Makefiles' has not, since CMake's own
# Makefiles end a path at a '#' in their build folder's name.
set(bauten "${DEST}/bau")
set(generators "${GENERATOR}")
if(KIND STREQUAL "subdirectory")
  set(strange "${DEST}/sub dir$w#x'ü")
  file(MAKE_DIRECTORY "${strange}")
  file(CREATE_LINK "${SOURCE}" "${strange}/feldstamm" SYMBOLIC)
  list(APPEND options "-DFELDSTAMM_SOURCE=${strange}/feldstamm")
  set(bauten "${strange}/bau #1 $x'ü" "${DEST}/bau-make")
  set(generators "Ninja" "Unix Makefiles")
endif()

foreach(bau generator IN ZIP_LISTS bauten generators)
  execute_process(COMMAND "${CMAKE_COMMAND}" -G "${generator}" -S "${CMAKE_CURRENT_LIST_DIR}/outer" -B "${bau}"
    ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the outer project (${KIND}, ${generator}) stops at configure time:\n${output}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${bau}" --parallel 4
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the outer project (${KIND}, ${generator}) does not build in ${bau}:\n${output}")
  endif()

  file(READ "${bau}/plugin-path.txt" plugin)
  # A prefix of the text, not a pattern: the folder's name may hold + ( $.
  string(FIND "${plugin}" "${DEST}/prefix/" at)
  if(KIND STREQUAL "packaging" AND NOT at EQUAL 0)
    message(FATAL_ERROR "feldstamm::plugin names ${plugin}, not the installed plug-in")
  endif()
  # Without an argument, the plug-in that the target names.
  execute_process(COMMAND "${bau}/example/first_host"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  check_first_host("${KIND}" "${status}" "${output}" "${errors}")
endforeach()

# cmake --install into an empty prefix under the umask 000: the files land
# where they belong with modes of their own, their run-time search paths stay
# inside the tree, and the installed feldinfo finds its libraries and the
# plug-in by itself.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder> -DSOURCE=<source tree>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DREADELF=<readelf> -P InstallTreeTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")

set(prefix "${DEST}/prefix")
file(REMOVE_RECURSE "${prefix}")
set(configuration)
if(CONFIG)
  set(configuration --config "${CONFIG}")
endif()
execute_process(COMMAND ${FELDSTAMM_OPEN_UMASK} "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" ${configuration}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

feldstamm_files(runtime development)
check_files("${prefix}" ${runtime} ${development})
check_modes("${prefix}" bin/feldinfo bin/feldpflege)
set(elf ${runtime})
list(FILTER elf INCLUDE REGEX "^bin/|\\.so$")
list(TRANSFORM elf PREPEND "${prefix}/")
check_runpaths("${READELF}" "${prefix}" ${elf})
check_registration("${prefix}/bin/feldinfo")
check_feldpflege("${prefix}/bin/feldpflege")

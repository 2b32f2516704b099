# cmake --install into an empty prefix: the files land where they belong and
# the installed feldinfo finds its libraries and the plug-in by itself.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DZIEL=<scratch folder>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DOBJDUMP=<objdump> -P InstallBaumTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Pruefungen.cmake")

set(prefix "${ZIEL}/prefix")
file(REMOVE_RECURSE "${prefix}")
set(konfiguration)
if(CONFIG)
  set(konfiguration --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" ${konfiguration}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${ausgabe}")
endif()

set(dateien
  bin/feldinfo
  bin/feldpflege
  ${LIBDIR}/feldstamm/libkovautil.so
  ${LIBDIR}/feldstamm/libkovabasis.so
  ${LIBDIR}/feldstamm/libkovaplugin.so
  ${LIBDIR}/feldstamm/plugins/feldstamm.so)
pruefe_dateien("${prefix}" ${dateien})
list(TRANSFORM dateien PREPEND "${prefix}/")
pruefe_relative_runpaths("${OBJDUMP}" ${dateien})
pruefe_registrierung("${prefix}/bin/feldinfo")
pruefe_feldpflege("${prefix}/bin/feldpflege")

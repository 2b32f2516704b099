# The Debian package of the build: its version, its files, and that the
# feldinfo it holds runs, unpacked under a folder other than /usr.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DZIEL=<scratch folder>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DVERSION=<project version>
#         -DCPACK=<cpack> -DDPKG_DEB=<dpkg-deb> -DOBJDUMP=<objdump> -P DebPaketTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Pruefungen.cmake")

file(REMOVE_RECURSE "${ZIEL}")
file(MAKE_DIRECTORY "${ZIEL}")
set(konfiguration)
if(CONFIG)
  set(konfiguration -C "${CONFIG}")
endif()
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${ZIEL}" ${konfiguration}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${ausgabe}")
endif()
file(GLOB pakete "${ZIEL}/*.deb")
list(LENGTH pakete anzahl)
if(NOT anzahl EQUAL 1)
  message(FATAL_ERROR "cpack made ${anzahl} packages instead of one: ${pakete}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${pakete}" Package Version
  OUTPUT_VARIABLE felder COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${felder}" felder)
if(NOT felder STREQUAL "Package: feldstamm\nVersion: ${VERSION}")
  message(FATAL_ERROR "${pakete}: package and version are\n${felder}\nnot feldstamm ${VERSION}")
endif()

# The listing names folders with a trailing slash; the files are compared.
execute_process(COMMAND "${DPKG_DEB}" --contents "${pakete}"
  OUTPUT_VARIABLE liste COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\./[^\n]*[^/\n](\n|$)" eintraege "${liste}")
set(gelistet)
foreach(eintrag IN LISTS eintraege)
  string(REGEX REPLACE "^\\./|\n$" "" eintrag "${eintrag}")
  list(APPEND gelistet "${eintrag}")
endforeach()
list(SORT gelistet)
set(dateien
  usr/bin/feldinfo
  usr/bin/feldpflege
  usr/${LIBDIR}/feldstamm/libkovautil.so
  usr/${LIBDIR}/feldstamm/libkovabasis.so
  usr/${LIBDIR}/feldstamm/libkovaplugin.so
  usr/${LIBDIR}/feldstamm/plugins/feldstamm.so)
list(SORT dateien)
if(NOT gelistet STREQUAL dateien)
  message(FATAL_ERROR "${pakete} lists\n${liste}\ninstead of the files ${dateien}")
endif()

set(wurzel "${ZIEL}/wurzel")
execute_process(COMMAND "${DPKG_DEB}" --extract "${pakete}" "${wurzel}" COMMAND_ERROR_IS_FATAL ANY)
pruefe_dateien("${wurzel}" ${dateien})
list(TRANSFORM dateien PREPEND "${wurzel}/")
pruefe_relative_runpaths("${OBJDUMP}" ${dateien})
pruefe_registrierung("${wurzel}/usr/bin/feldinfo")
pruefe_feldpflege("${wurzel}/usr/bin/feldpflege")

# The Debian packages of the build, made under the umask 000: their names,
# versions, files and modes, that lintian finds no error or warning in them,
# that the feldinfo they hold runs, unpacked under a folder other than /usr,
# and that every link of the pages they install resolves there;
# in an optimised build, that Debian's hardening-check finds every hardening
# in its programs and libraries. cpack stages in a private folder that is
# removed afterwards, so that nothing others could write stays behind.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder> -DQUELLE=<source tree>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DVERSION=<project version> -DCPACK=<cpack>
#         -DDPKG_DEB=<dpkg-deb> -DREADELF=<readelf> [-DLINTIAN=<lintian>] [-DDPKG=<dpkg>]
#         [-DHARDENING_CHECK=<hardening-check>] -P DebPackageTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../docs/DocLinks.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
set(konfiguration)
if(CONFIG)
  set(konfiguration -C "${CONFIG}")
endif()
# Under the umask 000 cpack's staging folders are writable by all; they
# stay inside a folder of this user alone, removed when cpack is done.
set(stage "${DEST}/stage")
file(MAKE_DIRECTORY "${stage}")
file(CHMOD "${stage}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${FELDSTAMM_OPEN_UMASK} "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${stage}"
  ${konfiguration}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
file(GLOB debs "${stage}/*.deb")
foreach(deb IN LISTS debs)
  get_filename_component(name "${deb}" NAME)
  file(RENAME "${deb}" "${DEST}/${name}")
  file(CHMOD "${DEST}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
file(REMOVE_RECURSE "${stage}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${ausgabe}")
endif()

feldstamm_files(runtime development)
set(wurzel "${DEST}/wurzel")
foreach(paar IN ITEMS "feldstamm;runtime" "feldstamm-dev;development")
  list(GET paar 0 name)
  list(GET paar 1 teil)
  file(GLOB packaging "${DEST}/${name}_*.deb")
  list(LENGTH packaging anzahl)
  if(NOT anzahl EQUAL 1)
    file(GLOB alle "${DEST}/*.deb")
    message(FATAL_ERROR "cpack made ${anzahl} packages ${name}_*.deb instead of one: ${alle}")
  endif()

  execute_process(COMMAND "${DPKG_DEB}" --field "${packaging}" Package Version
    OUTPUT_VARIABLE felder COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${felder}" felder)
  if(NOT felder STREQUAL "Package: ${name}\nVersion: ${VERSION}")
    message(FATAL_ERROR "${packaging}: package and version are\n${felder}\nnot ${name} ${VERSION}")
  endif()

  # The listing names folders with a trailing slash; the files are compared,
  # and the modes of both.
  execute_process(COMMAND "${DPKG_DEB}" --contents "${packaging}"
    OUTPUT_VARIABLE liste COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" zeilen "${liste}")
  set(gelistet)
  foreach(zeile IN LISTS zeilen)
    string(REGEX MATCH "^([-dlrwxst]+) .* \\./(.*)$" _ "${zeile}")
    set(modus "${CMAKE_MATCH_1}")
    set(pfad "${CMAKE_MATCH_2}")
    if(modus MATCHES "^d")
      set(erwartet drwxr-xr-x)
    elseif(pfad MATCHES "^usr/bin/")
      set(erwartet -rwxr-xr-x)
    else()
      set(erwartet -rw-r--r--)
    endif()
    if(NOT modus STREQUAL erwartet)
      message(FATAL_ERROR "${packaging}: ${pfad} has the mode ${modus}, not ${erwartet}:\n${liste}")
    endif()
    if(NOT modus MATCHES "^d")
      list(APPEND gelistet "${pfad}")
    endif()
  endforeach()
  list(SORT gelistet)
  set(dateien ${${teil}})
  list(TRANSFORM dateien PREPEND usr/)
  list(SORT dateien)
  if(NOT gelistet STREQUAL dateien)
    message(FATAL_ERROR "${packaging} lists\n${liste}\ninstead of the files ${dateien}")
  endif()
  execute_process(COMMAND "${DPKG_DEB}" --extract "${packaging}" "${wurzel}" COMMAND_ERROR_IS_FATAL ANY)

  if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --pedantic --no-tag-display-limit "${packaging}"
      RESULT_VARIABLE status OUTPUT_VARIABLE befund ERROR_VARIABLE befund)
    if(befund MATCHES "(^|\n)[EW]: ")
      message(FATAL_ERROR "lintian --pedantic ${packaging}: errors or warnings\n${befund}")
    endif()
  else()
    message(STATUS "lintian not found: the packages are not checked by it")
  endif()
endforeach()

# dpkg -i and -r in a root of its own (its own package database, no
# maintainer scripts run outside it): removed, the package leaves nothing
# behind, not even the state "rc" that a postrm would leave.
if(DPKG)
  set(dpkg_wurzel "${DEST}/dpkg-wurzel")
  file(MAKE_DIRECTORY "${dpkg_wurzel}/var/lib/dpkg/info" "${dpkg_wurzel}/var/lib/dpkg/updates")
  file(TOUCH "${dpkg_wurzel}/var/lib/dpkg/status")
  set(dpkg "${DPKG}" "--root=${dpkg_wurzel}" --force-script-chrootless --force-not-root --force-depends)
  file(GLOB packaging "${DEST}/feldstamm_*.deb")
  execute_process(COMMAND ${dpkg} --install "${packaging}"
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0 OR NOT EXISTS "${dpkg_wurzel}/usr/bin/feldinfo")
    message(FATAL_ERROR "dpkg --install ${packaging} (exit ${status}):\n${ausgabe}")
  endif()
  execute_process(COMMAND ${dpkg} --remove feldstamm
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  file(READ "${dpkg_wurzel}/var/lib/dpkg/status" stand)
  file(GLOB_RECURSE uebrig LIST_DIRECTORIES false "${dpkg_wurzel}/usr/*")
  if(NOT status EQUAL 0 OR stand MATCHES "Package: feldstamm\n" OR uebrig)
    message(FATAL_ERROR "dpkg --remove feldstamm (exit ${status}) leaves\n${stand}\n${uebrig}\n${ausgabe}")
  endif()
endif()

set(elf ${runtime})
list(FILTER elf INCLUDE REGEX "^bin/|\\.so$")
list(TRANSFORM elf PREPEND "${wurzel}/usr/")
check_runpaths("${READELF}" "${wurzel}" ${elf})
check_registration("${wurzel}/usr/bin/feldinfo")
check_feldpflege("${wurzel}/usr/bin/feldpflege")
# The pages of both packages, extracted into one root as both installed.
check_doc_links("${wurzel}/usr/share/doc")

# Every ELF file of the package built as Debian's hardening=+all builds it
# (cmake/FeldstammHardening.cmake); the fortified calls need optimisation.
# Not demanded: fortified calls in the libraries, whose libc calls all have
# sizes the compiler cannot know ("only unprotected functions found"), and
# the control-flow protection's mark, which the linker drops because
# Debian 12's crt1.o, crti.o and crtn.o do not carry it (any program linked
# here shows "no").
if(HARDENING_CHECK AND NOT CONFIG STREQUAL "Debug")
  set(fehlt)
  foreach(datei IN LISTS elf)
    execute_process(COMMAND "${HARDENING_CHECK}" "${datei}" OUTPUT_VARIABLE befund ERROR_VARIABLE befund)
    set(merkmale "Stack protected: yes" "Read-only relocations: yes" "Immediate binding: yes")
    if(datei MATCHES "/usr/bin/")
      list(APPEND merkmale "Position Independent Executable: yes" "Fortify Source functions: yes"
        "Stack clash protection: yes")
    endif()
    foreach(merkmal IN LISTS merkmale)
      string(FIND "${befund}" "${merkmal}" stelle)
      if(stelle EQUAL -1)
        list(APPEND fehlt "${datei}: not \"${merkmal}\"")
      endif()
    endforeach()
  endforeach()
  if(fehlt)
    list(JOIN fehlt "\n" zeilen)
    message(FATAL_ERROR "hardening-check finds hardening missing:\n${zeilen}")
  endif()
endif()

# Nothing that this test leaves behind is writable by others: feldinfo
# rightly refuses to load from such a folder.
execute_process(COMMAND find "${DEST}" -perm /022 ! -type l OUTPUT_VARIABLE offen COMMAND_ERROR_IS_FATAL ANY)
if(offen)
  message(FATAL_ERROR "left behind writable by its group or others:\n${offen}")
endif()

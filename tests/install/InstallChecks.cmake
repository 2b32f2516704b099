# Shared by the tests of the installed tree and of the Debian package.

# check_files(<root> <expected file>...)
# The files below root, symbolic links included, are exactly those expected
# (paths relative to root).
function(check_files wurzel)
  file(GLOB_RECURSE gefunden LIST_DIRECTORIES false RELATIVE "${wurzel}" "${wurzel}/*")
  list(SORT gefunden)
  set(erwartet ${ARGN})
  list(SORT erwartet)
  if(NOT gefunden STREQUAL erwartet)
    string(REPLACE ";" "\n  " gefunden "${gefunden}")
    string(REPLACE ";" "\n  " erwartet "${erwartet}")
    message(FATAL_ERROR "${wurzel} holds\n  ${gefunden}\ninstead of\n  ${erwartet}")
  endif()
endfunction()

# check_registration(<feldinfo>)
# Runs `feldinfo --json register` from a new empty folder, so that neither the
# working folder nor the build tree can supply the plug-in, and checks what
# the plug-in registered.
function(check_registration feldinfo)
  set(elsewhere "${DEST}/elsewhere")
  file(REMOVE_RECURSE "${elsewhere}")
  file(MAKE_DIRECTORY "${elsewhere}")
  execute_process(COMMAND "${feldinfo}" --json register
    WORKING_DIRECTORY "${elsewhere}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${feldinfo} --json register: exit status ${status}\n${output}${errors}")
  endif()
  set(erwartet
    "types 0=1"
    "produktVersion=11, 5, 10, 29969"
    "fileVersion=2010, 1, 28, 0"
    "extensions 0 serviceFactoryName=PLUGIN_NAMESPACE_get_feldinfo_service_instance"
    "extensions 0 unterfallarten 0 unterfallart=57"
    "extensions 0 unterfallarten 1 unterfallart=58"
    "extensions 0 unterfallarten 1 veranlagungszeitraeume 2=2010")
  foreach(pair IN LISTS erwartet)
    string(FIND "${pair}" "=" same)
    string(SUBSTRING "${pair}" 0 ${same} pfad)
    math(EXPR after "${same} + 1")
    string(SUBSTRING "${pair}" ${after} -1 value)
    string(REPLACE " " ";" pfad "${pfad}")
    string(JSON read_text ERROR_VARIABLE json_errors GET "${output}" ${pfad})
    if(json_errors OR NOT read_text STREQUAL value)
      message(FATAL_ERROR "${feldinfo} --json register: ${pfad} is '${read_text}' ${json_errors}, "
        "not '${value}':\n${output}")
    endif()
  endforeach()
endfunction()

# check_runpaths(<readelf> <root> <file>...)
# Every RUNPATH or RPATH entry of the files is a folder inside root, named
# relative to the file ($ORIGIN) or absolute: no empty entry (which means the
# current folder) and none that looks outside the tree.
function(check_runpaths readelf wurzel)
  cmake_path(NORMAL_PATH wurzel)
  string(REGEX REPLACE "/$" "" wurzel "${wurzel}")
  foreach(datei IN LISTS ARGN)
    execute_process(COMMAND "${readelf}" -d "${datei}"
      RESULT_VARIABLE status OUTPUT_VARIABLE kopf COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" pfade "${kopf}")
    get_filename_component(ordner "${datei}" DIRECTORY)
    foreach(eintrag IN LISTS pfade)
      string(REGEX REPLACE "^[^[]*\\[|\\]$" "" eintrag "${eintrag}")
      # Split by hand: an empty entry must stay an entry.
      string(REPLACE ":" ";" teile "x${eintrag}x")
      foreach(pfad IN LISTS teile)
        string(REGEX REPLACE "^x|x$" "" pfad "${pfad}")
        if(pfad STREQUAL "")
          message(FATAL_ERROR "${datei} has an empty run-time search path entry (the current folder): [${eintrag}]")
        endif()
        string(REGEX REPLACE "^\\$ORIGIN(/|$)" "${ordner}/" resolved "${pfad}")
        if(NOT IS_ABSOLUTE "${resolved}")
          message(FATAL_ERROR "${datei} has the run-time search path ${pfad}, relative to the current folder")
        endif()
        cmake_path(NORMAL_PATH resolved)
        string(REGEX REPLACE "/$" "" resolved "${resolved}")
        string(FIND "${resolved}/" "${wurzel}/" position)
        if(NOT position EQUAL 0)
          message(FATAL_ERROR "${datei} has the run-time search path ${pfad} (${resolved}), outside ${wurzel}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# check_modes(<root> <program>...)
# Every folder below root, root included, is 755, every program named 755
# and every other file 644, whatever the umask was when they were made.
# (ls -l style modes: the test runs in CMake, which has no stat.)
function(check_modes wurzel)
  execute_process(COMMAND find "${wurzel}" -printf "%m %y %P\\n"
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" zeilen "${listing}")
  foreach(zeile IN LISTS zeilen)
    string(REGEX MATCH "^([0-7]+) (.) (.*)$" _ "${zeile}")
    set(modus "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(pfad "${CMAKE_MATCH_3}")
    if(kind STREQUAL "d" OR pfad IN_LIST ARGN)
      set(erwartet 755)
    elseif(kind STREQUAL "f")
      set(erwartet 644)
    else()
      message(FATAL_ERROR "${wurzel}/${pfad} is neither a folder nor a regular file (${kind})")
    endif()
    if(NOT modus STREQUAL erwartet)
      message(FATAL_ERROR "${wurzel}/${pfad} has the mode ${modus}, not ${erwartet}")
    endif()
  endforeach()
endfunction()

# Runs the command under the umask 000, which gives every user every right
# unless the command sets the modes itself.
set(FELDSTAMM_OPEN_UMASK /bin/sh -c "umask 000 && exec \"$0\" \"$@\"")

# check_feldpflege(<feldpflege>)
# Runs `feldpflege --csv list 57 2002` from a new empty folder: the program
# carries the tables, so it needs only the host's libraries it links, found
# through its RUNPATH. USt1H has 60 fields in every year, a header line above.
function(check_feldpflege feldpflege)
  get_filename_component(ordner "${feldpflege}" DIRECTORY)
  set(leer "${ordner}/../../leer-feldpflege")
  file(MAKE_DIRECTORY "${leer}")
  execute_process(COMMAND "${feldpflege}" --csv list 57 2002
    WORKING_DIRECTORY "${leer}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002: exit status ${status}\n${output}${errors}")
  endif()
  string(REGEX MATCHALL "\n" zeilen "${output}")
  list(LENGTH zeilen count)
  if(NOT count EQUAL 61)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002 printed ${count} lines instead of 61:\n${output}")
  endif()
endfunction()

# feldstamm_files(<runtime variable> <development variable>)
# The files of the two components, relative to the prefix, from LIBDIR,
# CONFIG, MANPAGES (whether the manual pages are made), the pages in
# SOURCE/docs and the headers in SOURCE/host/interface and SOURCE/host/loader.
function(feldstamm_files runtime development)
  set(dateien
    bin/feldinfo
    bin/feldpflege
    ${LIBDIR}/feldstamm/libkovautil.so
    ${LIBDIR}/feldstamm/libkovabasis.so
    ${LIBDIR}/feldstamm/libkovaplugin.so
    ${LIBDIR}/feldstamm/plugins/feldstamm.so
    share/man/man1/feldinfo.1.gz
    share/man/man1/feldpflege.1.gz
    share/bash-completion/completions/feldinfo
    share/bash-completion/completions/feldpflege
    share/doc/feldstamm/README.md
    share/doc/feldstamm/copyright
    share/doc/feldstamm/changelog.gz)
  if(NOT MANPAGES)
    list(FILTER dateien EXCLUDE REGEX "^share/man/")
  endif()
  # Every page of docs/, with the README and CONTRIBUTING.md; the host
  # guides in the development package.
  file(GLOB pages RELATIVE "${SOURCE}" "${SOURCE}/docs/*")
  set(host_guides docs/writing-a-host.md docs/deployment-and-abi.md)
  foreach(guide IN LISTS host_guides)
    if(NOT guide IN_LIST pages)
      message(FATAL_ERROR "the host guide ${guide} is not in ${SOURCE}/docs")
    endif()
  endforeach()
  list(REMOVE_ITEM pages ${host_guides})
  list(APPEND pages CONTRIBUTING.md)
  list(TRANSFORM pages PREPEND share/doc/feldstamm/)
  list(APPEND dateien ${pages})
  list(TRANSFORM host_guides PREPEND share/doc/feldstamm-dev/)
  set(${runtime} ${dateien} PARENT_SCOPE)
  file(GLOB kopfdateien RELATIVE "${SOURCE}" "${SOURCE}/host/interface/*.h")
  file(GLOB loader_headers RELATIVE "${SOURCE}" "${SOURCE}/host/loader/*.h")
  # The checks' shared reading of headers is not installed (host/loader/CMakeLists.txt).
  list(REMOVE_ITEM loader_headers host/loader/HeaderFields.h)
  list(APPEND kopfdateien ${loader_headers})
  list(TRANSFORM kopfdateien PREPEND include/feldstamm/)
  set(configuration noconfig)
  if(CONFIG)
    string(TOLOWER "${CONFIG}" configuration)
  endif()
  set(${development}
    ${kopfdateien}
    ${LIBDIR}/cmake/feldstamm/feldstammConfig.cmake
    ${LIBDIR}/cmake/feldstamm/feldstammConfigVersion.cmake
    ${LIBDIR}/cmake/feldstamm/FeldstammCompilerFacts.cmake
    ${LIBDIR}/cmake/feldstamm/feldstammTargets.cmake
    ${LIBDIR}/cmake/feldstamm/feldstammTargets-${configuration}.cmake
    ${LIBDIR}/feldstamm/libfeldstamm_loader.a
    ${LIBDIR}/pkgconfig/feldstamm.pc
    share/doc/feldstamm-dev/copyright
    share/doc/feldstamm-dev/changelog.gz
    share/doc/feldstamm-dev/examples/CMakeLists.txt
    share/doc/feldstamm-dev/examples/FirstHost.cpp
    ${host_guides}
    PARENT_SCOPE)
endfunction()

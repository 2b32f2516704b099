# Shared by the tests of the installed tree and of the Debian package.

# check_files(<root> <expected file>...)
# The files below root, symbolic links included, are exactly those expected
# (paths relative to root).
function(check_files root_path)
  file(GLOB_RECURSE gefunden LIST_DIRECTORIES false RELATIVE "${root_path}" "${root_path}/*")
  list(SORT gefunden)
  set(expected_value ${ARGN})
  list(SORT expected_value)
  if(NOT gefunden STREQUAL expected_value)
    string(REPLACE ";" "\n  " gefunden "${gefunden}")
    string(REPLACE ";" "\n  " expected_value "${expected_value}")
    message(FATAL_ERROR "${root_path} holds\n  ${gefunden}\ninstead of\n  ${expected_value}")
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
  set(expected_value
    "types 0=1"
    "produktVersion=11, 5, 10, 29969"
    "fileVersion=2010, 1, 28, 0"
    "extensions 0 serviceFactoryName=PLUGIN_NAMESPACE_get_feldinfo_service_instance"
    "extensions 0 unterfallarten 0 unterfallart=57"
    "extensions 0 unterfallarten 1 unterfallart=58"
    "extensions 0 unterfallarten 1 veranlagungszeitraeume 2=2010")
  foreach(pair IN LISTS expected_value)
    string(FIND "${pair}" "=" same)
    string(SUBSTRING "${pair}" 0 ${same} node_path)
    math(EXPR after "${same} + 1")
    string(SUBSTRING "${pair}" ${after} -1 value)
    string(REPLACE " " ";" node_path "${node_path}")
    string(JSON read_text ERROR_VARIABLE json_errors GET "${output}" ${node_path})
    if(json_errors OR NOT read_text STREQUAL value)
      message(FATAL_ERROR "${feldinfo} --json register: ${node_path} is '${read_text}' ${json_errors}, "
        "not '${value}':\n${output}")
    endif()
  endforeach()
endfunction()

# check_runpaths(<readelf> <root> <file>...)
# Every RUNPATH or RPATH entry of the files is a folder inside root, named
# relative to the file ($ORIGIN) or absolute: no empty entry (which means the
# current folder) and none that looks outside the tree.
function(check_runpaths readelf root_path)
  cmake_path(NORMAL_PATH root_path)
  string(REGEX REPLACE "/$" "" root_path "${root_path}")
  foreach(file_path IN LISTS ARGN)
    execute_process(COMMAND "${readelf}" -d "${file_path}"
      RESULT_VARIABLE status OUTPUT_VARIABLE head COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" node_paths "${head}")
    get_filename_component(folder_path "${file_path}" DIRECTORY)
    foreach(entry_path IN LISTS node_paths)
      string(REGEX REPLACE "^[^[]*\\[|\\]$" "" entry_path "${entry_path}")
      # Split by hand: an empty entry must stay an entry.
      string(REPLACE ":" ";" teile "x${entry_path}x")
      foreach(node_path IN LISTS teile)
        string(REGEX REPLACE "^x|x$" "" node_path "${node_path}")
        if(node_path STREQUAL "")
          message(FATAL_ERROR "${file_path} has an empty run-time search path entry (the current folder): [${entry_path}]")
        endif()
        string(REGEX REPLACE "^\\$ORIGIN(/|$)" "${folder_path}/" resolved "${node_path}")
        if(NOT IS_ABSOLUTE "${resolved}")
          message(FATAL_ERROR "${file_path} has the run-time search path ${node_path}, relative to the current folder")
        endif()
        cmake_path(NORMAL_PATH resolved)
        string(REGEX REPLACE "/$" "" resolved "${resolved}")
        string(FIND "${resolved}/" "${root_path}/" position)
        if(NOT position EQUAL 0)
          message(FATAL_ERROR "${file_path} has the run-time search path ${node_path} (${resolved}), outside ${root_path}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# check_modes(<root> <program>...)
# Every folder below root, root included, is 755, every program named 755
# and every other file 644, whatever the umask was when they were made.
# (ls -l style modes: the test runs in CMake, which has no stat.)
function(check_modes root_path)
  execute_process(COMMAND find "${root_path}" -printf "%m %y %P\\n"
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" text_lines "${listing}")
  foreach(text_line IN LISTS text_lines)
    string(REGEX MATCH "^([0-7]+) (.) (.*)$" _ "${text_line}")
    set(file_mode "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(node_path "${CMAKE_MATCH_3}")
    if(kind STREQUAL "d" OR node_path IN_LIST ARGN)
      set(expected_value 755)
    elseif(kind STREQUAL "f")
      set(expected_value 644)
    else()
      message(FATAL_ERROR "${root_path}/${node_path} is neither a folder nor a regular file (${kind})")
    endif()
    if(NOT file_mode STREQUAL expected_value)
      message(FATAL_ERROR "${root_path}/${node_path} has the mode ${file_mode}, not ${expected_value}")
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
  get_filename_component(folder_path "${feldpflege}" DIRECTORY)
  set(empty_value "${folder_path}/../../empty_value-feldpflege")
  file(MAKE_DIRECTORY "${empty_value}")
  execute_process(COMMAND "${feldpflege}" --csv list 57 2002
    WORKING_DIRECTORY "${empty_value}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002: exit status ${status}\n${output}${errors}")
  endif()
  string(REGEX MATCHALL "\n" text_lines "${output}")
  list(LENGTH text_lines count)
  if(NOT count EQUAL 61)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002 printed ${count} lines instead of 61:\n${output}")
  endif()
endfunction()

# feldstamm_files(<runtime variable> <development variable>)
# The files of the two components, relative to the prefix, from LIBDIR,
# CONFIG, MANPAGES (whether the manual pages are made), the pages in
# SOURCE/docs and the headers in SOURCE/host/interface and SOURCE/host/loader.
function(feldstamm_files runtime development)
  set(file_list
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
    list(FILTER file_list EXCLUDE REGEX "^share/man/")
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
  list(APPEND file_list ${pages})
  list(TRANSFORM host_guides PREPEND share/doc/feldstamm-dev/)
  set(${runtime} ${file_list} PARENT_SCOPE)
  file(GLOB header_files RELATIVE "${SOURCE}" "${SOURCE}/host/interface/*.h")
  file(GLOB loader_headers RELATIVE "${SOURCE}" "${SOURCE}/host/loader/*.h")
  # The checks' shared reading of headers is not installed (host/loader/CMakeLists.txt).
  list(REMOVE_ITEM loader_headers host/loader/HeaderFields.h)
  list(APPEND header_files ${loader_headers})
  list(TRANSFORM header_files PREPEND include/feldstamm/)
  set(configuration noconfig)
  if(CONFIG)
    string(TOLOWER "${CONFIG}" configuration)
  endif()
  set(${development}
    ${header_files}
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

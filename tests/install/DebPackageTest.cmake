# The Debian packages of the build, made under the umask 000: their names,
# versions, files and modes, that lintian finds no error or warning in them,
# that the feldinfo they hold runs, unpacked under a folder other than /usr,
# and that every link of the pages they install resolves there;
# in an optimised build, that Debian's hardening-check finds every hardening
# in its programs and libraries. cpack stages in a private folder that is
# removed afterwards, so that nothing others could write stays behind.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder> -DSOURCE=<source tree>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DVERSION=<project version> -DCPACK=<cpack>
#         -DDPKG_DEB=<dpkg-deb> -DREADELF=<readelf> [-DLINTIAN=<lintian>] [-DDPKG=<dpkg>]
#         [-DHARDENING_CHECK=<hardening-check>] -P DebPackageTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../docs/DocLinks.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
set(configuration)
if(CONFIG)
  set(configuration -C "${CONFIG}")
endif()
# Under the umask 000 cpack's staging folders are writable by all; they
# stay inside a folder of this user alone, removed when cpack is done.
set(stage "${DEST}/stage")
file(MAKE_DIRECTORY "${stage}")
file(CHMOD "${stage}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${FELDSTAMM_OPEN_UMASK} "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${stage}"
  ${configuration}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs "${stage}/*.deb")
foreach(deb IN LISTS debs)
  get_filename_component(name "${deb}" NAME)
  file(RENAME "${deb}" "${DEST}/${name}")
  file(CHMOD "${DEST}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
file(REMOVE_RECURSE "${stage}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${output}")
endif()

feldstamm_files(runtime development)
set(root_path "${DEST}/root_path")
foreach(pair IN ITEMS "feldstamm;runtime" "feldstamm-dev;development")
  list(GET pair 0 name)
  list(GET pair 1 part)
  file(GLOB packaging "${DEST}/${name}_*.deb")
  list(LENGTH packaging count)
  if(NOT count EQUAL 1)
    file(GLOB alle "${DEST}/*.deb")
    message(FATAL_ERROR "cpack made ${count} packages ${name}_*.deb instead of one: ${alle}")
  endif()

  execute_process(COMMAND "${DPKG_DEB}" --field "${packaging}" Package Version
    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${fields}" fields)
  if(NOT fields STREQUAL "Package: ${name}\nVersion: ${VERSION}")
    message(FATAL_ERROR "${packaging}: package and version are\n${fields}\nnot ${name} ${VERSION}")
  endif()

  # The listing names folders with a trailing slash; the files are compared,
  # and the modes of both.
  execute_process(COMMAND "${DPKG_DEB}" --contents "${packaging}"
    OUTPUT_VARIABLE item_list COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" lines "${item_list}")
  set(listed)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([-dlrwxst]+) .* \\./(.*)$" _ "${line}")
    set(file_mode "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(file_mode MATCHES "^d")
      set(expected drwxr-xr-x)
    elseif(path MATCHES "^usr/bin/")
      set(expected -rwxr-xr-x)
    else()
      set(expected -rw-r--r--)
    endif()
    if(NOT file_mode STREQUAL expected)
      message(FATAL_ERROR "${packaging}: ${path} has the mode ${file_mode}, not ${expected}:\n${item_list}")
    endif()
    if(NOT file_mode MATCHES "^d")
      list(APPEND listed "${path}")
    endif()
  endforeach()
  list(SORT listed)
  set(file_list ${${part}})
  list(TRANSFORM file_list PREPEND usr/)
  list(SORT file_list)
  if(NOT listed STREQUAL file_list)
    message(FATAL_ERROR "${packaging} lists\n${item_list}\ninstead of the files ${file_list}")
  endif()
  execute_process(COMMAND "${DPKG_DEB}" --extract "${packaging}" "${root_path}" COMMAND_ERROR_IS_FATAL ANY)

  if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --pedantic --no-tag-display-limit "${packaging}"
      RESULT_VARIABLE status OUTPUT_VARIABLE finding ERROR_VARIABLE finding)
    if(finding MATCHES "(^|\n)[EW]: ")
      message(FATAL_ERROR "lintian --pedantic ${packaging}: errors or warnings\n${finding}")
    endif()
  else()
    message(STATUS "lintian not found: the packages are not checked by it")
  endif()
endforeach()

# dpkg -i and -r in a root of its own (its own package database, no
# maintainer scripts run outside it): removed, the package leaves nothing
# behind, not even the state "rc" that a postrm would leave.
if(DPKG)
  set(dpkg_root "${DEST}/dpkg-root_path")
  file(MAKE_DIRECTORY "${dpkg_root}/var/lib/dpkg/info" "${dpkg_root}/var/lib/dpkg/updates")
  file(TOUCH "${dpkg_root}/var/lib/dpkg/status")
  set(dpkg "${DPKG}" "--root=${dpkg_root}" --force-script-chrootless --force-not-root --force-depends)
  file(GLOB packaging "${DEST}/feldstamm_*.deb")
  execute_process(COMMAND ${dpkg} --install "${packaging}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT EXISTS "${dpkg_root}/usr/bin/feldinfo")
    message(FATAL_ERROR "dpkg --install ${packaging} (exit ${status}):\n${output}")
  endif()
  execute_process(COMMAND ${dpkg} --remove feldstamm
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(READ "${dpkg_root}/var/lib/dpkg/status" stand)
  file(GLOB_RECURSE remaining LIST_DIRECTORIES false "${dpkg_root}/usr/*")
  if(NOT status EQUAL 0 OR stand MATCHES "Package: feldstamm\n" OR remaining)
    message(FATAL_ERROR "dpkg --remove feldstamm (exit ${status}) leaves\n${stand}\n${remaining}\n${output}")
  endif()
endif()

set(elf ${runtime})
list(FILTER elf INCLUDE REGEX "^bin/|\\.so$")
list(TRANSFORM elf PREPEND "${root_path}/usr/")
check_runpaths("${READELF}" "${root_path}" ${elf})
check_registration("${root_path}/usr/bin/feldinfo")
check_feldpflege("${root_path}/usr/bin/feldpflege")
# The pages of both packages, extracted into one root as both installed.
check_doc_links("${root_path}/usr/share/doc")

# Every ELF file of the package built as Debian's hardening=+all builds it
# (cmake/FeldstammHardening.cmake); the fortified calls need optimisation.
# hardening-check passes with the options that docs/packages.md gives a
# packager: --nocfprotection for every file (the linker drops the
# control-flow protection's mark because Debian 12's crt1.o, crti.o and crtn.o
# do not carry it), --nofortify also for the libraries, whose libc calls all
# have sizes the compiler cannot know ("only unprotected functions found").
if(HARDENING_CHECK AND NOT CONFIG STREQUAL "Debug")
  set(missing_list)
  foreach(file_path IN LISTS elf)
    set(options --nocfprotection)
    if(NOT file_path MATCHES "/usr/bin/")
      list(APPEND options --nofortify)
    endif()
    execute_process(COMMAND "${HARDENING_CHECK}" ${options} "${file_path}"
      RESULT_VARIABLE status OUTPUT_VARIABLE finding ERROR_VARIABLE finding)
    if(NOT status EQUAL 0)
      list(APPEND missing_list "hardening-check ${options} ${file_path} exits ${status}:\n${finding}")
    endif()
    # Without them it exits 1, as the page says.
    execute_process(COMMAND "${HARDENING_CHECK}" "${file_path}" RESULT_VARIABLE plain OUTPUT_QUIET ERROR_QUIET)
    if(NOT plain EQUAL 1)
      list(APPEND missing_list "hardening-check ${file_path} exits ${plain}, not 1: docs/packages.md says otherwise")
    endif()
    set(traits "Stack protected: yes" "Read-only relocations: yes" "Immediate binding: yes")
    if(file_path MATCHES "/usr/bin/")
      list(APPEND traits "Position Independent Executable: yes" "Fortify Source functions: yes"
        "Stack clash protection: yes")
    endif()
    foreach(trait IN LISTS traits)
      string(FIND "${finding}" "${trait}" position)
      if(position EQUAL -1)
        list(APPEND missing_list "${file_path}: not \"${trait}\"")
      endif()
    endforeach()
  endforeach()
  if(missing_list)
    list(JOIN missing_list "\n" lines)
    message(FATAL_ERROR "hardening-check finds hardening missing:\n${lines}")
  endif()
endif()

# Nothing that this test leaves behind is writable by others: feldinfo
# rightly refuses to load from such a folder.
execute_process(COMMAND find "${DEST}" -perm /022 ! -type l OUTPUT_VARIABLE pending COMMAND_ERROR_IS_FATAL ANY)
if(pending)
  message(FATAL_ERROR "left behind writable by its group or others:\n${pending}")
endif()

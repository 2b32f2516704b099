# Where `cmake --install` puts the shipped files, and the packages made of them.
#
#   Linux                                     Windows (one folder, as Windows
#   bin/feldinfo                              finds a program's DLLs beside it)
#   bin/feldpflege                            bin/feldinfo.exe, feldpflege.exe
#   lib/feldstamm/libkovautil.so
#   lib/feldstamm/libkovabasis.so             bin/kovautil.dll, kovabasis.dll,
#   lib/feldstamm/libkovaplugin.so                kovaplugin.dll, feldstamm.dll
#   lib/feldstamm/plugins/feldstamm.so        bin/ the compiler's runtime DLLs
#   share/man/man1/feldinfo.1.gz, feldpflege.1.gz
#   share/bash-completion/completions/feldinfo, feldpflege
#   share/doc/feldstamm/README.md, copyright, changelog.gz
#   share/doc/feldstamm/CONTRIBUTING.md, docs/
#                                             README.txt (the kit's page),
#                                             README-feldstamm.txt, COPYING.txt,
#                                             CONTRIBUTING.md, docs/
#   and the development component:               and the same, Windows:
#   include/feldstamm/host/interface/*.h         include/feldstamm/host/...
#   include/feldstamm/host/loader/*.h
#   lib/feldstamm/libfeldstamm_loader.a          lib/libfeldstamm_loader.a,
#                                                lib/kovautil.dll.a, ...
#   lib/cmake/feldstamm/feldstammConfig.cmake, its version file, the targets
#   lib/pkgconfig/feldstamm.pc                   lib/pkgconfig/feldstamm.pc
#   share/doc/feldstamm-dev/docs/ (host guides)  cmake/toolchains/mingw-i686.cmake
#   share/doc/feldstamm-dev/examples/            examples/
#
# (lib is CMAKE_INSTALL_LIBDIR.) Every RUNPATH is relative to the file
# ($ORIGIN), and feldinfo finds the plug-in relative to itself, so the
# installed tree works under any prefix. Folders are created 755 whatever the
# umask of the one who installs.
#
# Components: runtime (the programs, libraries, plug-in and their
# documentation; the package feldstamm) and development (the host's headers,
# the loader, the CMake package and the pkg-config file; feldstamm-dev). The
# Windows ZIP holds both.
#
# Packages, from a configured and built tree:
#   cpack --preset deb            build/release/feldstamm_<version>_<arch>.deb
#                                 and feldstamm-dev_<version>_<arch>.deb
#   cpack --preset windows-zip    build/windows/feldstamm-<version>-win32.zip
#
# Included before the targets exist: the folders are needed by feldinfo's
# build, the rules are added once this project's top folder has made every
# target.
include_guard(GLOBAL)
include(GNUInstallDirs)

if(WIN32)
  set(FELDSTAMM_INSTALL_HOST_DIR "${CMAKE_INSTALL_BINDIR}")
  set(FELDSTAMM_INSTALL_PLUGIN_DIR "${CMAKE_INSTALL_BINDIR}")
  set(FELDSTAMM_INSTALL_ARCHIVE_DIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(FELDSTAMM_INSTALL_HOST_DIR "${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME}")
  set(FELDSTAMM_INSTALL_PLUGIN_DIR "${FELDSTAMM_INSTALL_HOST_DIR}/plugins")
  # The loader beside the libraries it links, so that one -L finds them all.
  set(FELDSTAMM_INSTALL_ARCHIVE_DIR "${FELDSTAMM_INSTALL_HOST_DIR}")
endif()
set(FELDSTAMM_INSTALL_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
set(FELDSTAMM_INSTALL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME}")
set(FELDSTAMM_INSTALL_INCLUDE_DIR "${CMAKE_INSTALL_INCLUDEDIR}/${PROJECT_NAME}")
set(FELDSTAMM_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
# The maintainer, for the packages and the copyright file.
set(FELDSTAMM_CONTACT "feldstamm developers <feldstamm@example.org>")

# Folders that install creates: 755, not what the umask leaves.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# feldstamm_install_relative(<variable> <from folder> <to folder>)
# The path from one installed folder to another, as "../lib/feldstamm".
function(feldstamm_install_relative variable von nach)
  foreach(folder_path IN ITEMS von nach)
    cmake_path(ABSOLUTE_PATH ${folder_path} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  endforeach()
  cmake_path(RELATIVE_PATH nach BASE_DIRECTORY "${von}" OUTPUT_VARIABLE relativ)
  if(relativ STREQUAL "")
    set(relativ ".")
  endif()
  set(${variable} "${relativ}" PARENT_SCOPE)
endfunction()

# The plug-in's folder as feldinfo looks for it, relative to the program.
feldstamm_install_relative(FELDSTAMM_INSTALL_PLUGIN_RELATIVE
  "${CMAKE_INSTALL_BINDIR}" "${FELDSTAMM_INSTALL_PLUGIN_DIR}")

# The run-time search paths. CMake would build with one RUNPATH and rewrite it
# on installation, padding the build tree's with empty entries (the current
# folder) to make room; so each file carries one RUNPATH for both trees
# instead: the build tree's folder (all in bin/) and the installed one, both
# relative to the file.
function(feldstamm_runpaths)
  if(WIN32 OR APPLE)
    return()
  endif()
  feldstamm_install_relative(plugin_to_host "${FELDSTAMM_INSTALL_PLUGIN_DIR}" "${FELDSTAMM_INSTALL_HOST_DIR}")
  feldstamm_install_relative(bin_to_host "${CMAKE_INSTALL_BINDIR}" "${FELDSTAMM_INSTALL_HOST_DIR}")
  set_target_properties(kovautil kovabasis kovaplugin PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(feldstamm PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/${plugin_to_host}")
  foreach(programm IN ITEMS feldinfo feldpflege)
    if(TARGET ${programm})
      set_target_properties(${programm} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/${bin_to_host}")
    endif()
  endforeach()
  foreach(target_path IN ITEMS kovautil kovabasis kovaplugin feldstamm feldinfo feldpflege)
    if(TARGET ${target_path})
      set_target_properties(${target_path} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
    endif()
  endforeach()
endfunction()

# feldstamm_gz(<output> <input>)
# A file compressed as Debian wants it: gzip -9, no name, no time stamp.
function(feldstamm_gz command_output input_text)
  add_custom_command(OUTPUT "${command_output}"
    COMMAND gzip -9 -n -c "${input_text}" > "${command_output}"
    DEPENDS "${input_text}"
    COMMENT "Compressing ${command_output}"
    VERBATIM)
endfunction()

# The manual pages, made by help2man from each program's --help, so that the
# page says what the program says, under the project's version (which both
# programs' --version print), with the sections that --help lacks (FILES, SEE
# ALSO) from packaging/<program>.h2m.in. A page is dated by the month of the
# source's time (FeldstammSourceTime.cmake), not by today: two builds of one
# commit make the same page.
function(feldstamm_manual_pages)
  if(NOT FELDSTAMM_MANPAGES)
    return()
  endif()
  find_program(FELDSTAMM_HELP2MAN help2man)
  if(NOT FELDSTAMM_HELP2MAN)
    message(FATAL_ERROR "help2man not found: run scripts/install-deps, or configure with -DFELDSTAMM_MANPAGES=OFF")
  endif()
  include(FeldstammSourceTime)
  feldstamm_project_source_time(source_time)
  set(folder "${PROJECT_BINARY_DIR}/man")
  # Rewritten only when the time changes, which makes the pages again.
  file(CONFIGURE OUTPUT "${folder}/source-time" CONTENT "${source_time}\n")

  # Where feldinfo looks for the plug-in, as the rules here install it; for
  # the example, the program in /usr.
  set(FELDSTAMM_PLUGIN_FILE "feldstamm${CMAKE_SHARED_MODULE_SUFFIX}")
  set(FELDSTAMM_PLUGIN_RELATIVE "${FELDSTAMM_INSTALL_PLUGIN_RELATIVE}")
  set(FELDSTAMM_EXAMPLE_BINDIR "/usr/${CMAKE_INSTALL_BINDIR}")
  cmake_path(APPEND FELDSTAMM_EXAMPLE_BINDIR "${FELDSTAMM_PLUGIN_RELATIVE}" "${FELDSTAMM_PLUGIN_FILE}"
    OUTPUT_VARIABLE FELDSTAMM_EXAMPLE_PLUGIN)
  cmake_path(NORMAL_PATH FELDSTAMM_EXAMPLE_PLUGIN)

  set(pages)
  set(description_feldinfo "ask the feldstamm master-data plug-in as the Kova host does")
  set(description_feldpflege "show the feldstamm plug-in's built-in fields by year")
  foreach(program IN ITEMS feldinfo feldpflege)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page "${folder}/${program}.1")
    set(sections "${folder}/${program}.h2m")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/${program}.h2m.in" "${sections}" @ONLY)
    # help2man runs the program through a shell: from the program's folder by
    # its bare name, so that no part of the build folder's path is shell code.
    add_custom_command(OUTPUT "${page}"
      COMMAND ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${source_time}"
              "${FELDSTAMM_HELP2MAN}" --no-info "--version-string=${PROJECT_VERSION}"
              "--name=${description_${program}}" "--include=${sections}" "--output=${page}"
              "./$<TARGET_FILE_NAME:${program}>"
      WORKING_DIRECTORY "$<TARGET_FILE_DIR:${program}>"
      DEPENDS ${program} "${sections}" "${folder}/source-time"
      COMMENT "Making the manual page ${program}(1)"
      VERBATIM)
    feldstamm_gz("${page}.gz" "${page}")
    list(APPEND pages "${page}.gz")
  endforeach()
  add_custom_target(feldstamm_manual ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
endfunction()

# The host guides, which go with the development files; every other page
# goes with the programs.
set(FELDSTAMM_HOST_GUIDES docs/writing-a-host.md docs/deployment-and-abi.md)

# The pages: the README, CONTRIBUTING.md and every file of docs/ (the pictures
# they show among them), in share/doc/<package>/ as the source tree lays them
# out. The Windows ZIP holds both components in the tree's layout, the kit's
# page (packaging/windows-kit.md) as README.txt and the README as
# README-feldstamm.txt, every text with CR LF. A link to a page that lies elsewhere
# once installed (in the other package, or under another name) is written as
# the path to where it is installed.
function(feldstamm_pages)
  file(GLOB docs RELATIVE "${PROJECT_SOURCE_DIR}" CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*")
  set(pages README.md CONTRIBUTING.md ${docs})
  if(WIN32)
    # The kit's own page is the ZIP's README.txt.
    list(APPEND pages packaging/windows-kit.md)
  endif()
  foreach(page IN LISTS pages)
    set(component_of_${page} runtime)
    set(installed "${FELDSTAMM_INSTALL_DOC_DIR}")
    if(page IN_LIST FELDSTAMM_HOST_GUIDES)
      set(component_of_${page} development)
      set(installed "${FELDSTAMM_INSTALL_DOC_DIR}-dev")
    endif()
    if(WIN32)
      set(installed "")
    endif()
    cmake_path(APPEND installed "${page}")
    if(WIN32 AND page STREQUAL "README.md")
      set(installed README-feldstamm.txt)
    elseif(page STREQUAL "packaging/windows-kit.md")
      set(installed README.txt)
    endif()
    set(installed_${page} "${installed}")
  endforeach()
  foreach(page IN LISTS pages)
    set(source "${PROJECT_SOURCE_DIR}/${page}")
    cmake_path(GET page PARENT_PATH subfolder)
    cmake_path(GET installed_${page} PARENT_PATH destination)
    cmake_path(GET installed_${page} FILENAME name)
    # The same lexical root for both paths of a link.
    set(from "/${destination}")
    if(destination STREQUAL "")
      set(destination .)
    endif()
    if(NOT page MATCHES "\\.md$")
      install(FILES "${source}" DESTINATION "${destination}" COMPONENT ${component_of_${page}})
      continue()
    endif()
    file(READ "${source}" text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    string(REGEX MATCHALL "\\]\\([^)# \n]+" links "${text}")
    # Without the "](" that opens each, which a list would take for a bracket.
    string(REPLACE "](" "" links "${links}")
    list(REMOVE_DUPLICATES links)
    foreach(target IN LISTS links)
      cmake_path(APPEND subfolder "${target}" OUTPUT_VARIABLE linked)
      cmake_path(NORMAL_PATH linked)
      if(linked IN_LIST pages)
        set(to "/${installed_${linked}}")
        cmake_path(RELATIVE_PATH to BASE_DIRECTORY "${from}" OUTPUT_VARIABLE relative)
        string(REPLACE "](${target})" "](${relative})" text "${text}")
        string(REPLACE "](${target}#" "](${relative}#" text "${text}")
      endif()
    endforeach()
    if(WIN32)
      # Windows reads CR LF text.
      string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    set(written "${PROJECT_BINARY_DIR}/doc/pages/${page}")
    file(WRITE "${written}.new" "${text}")
    file(COPY_FILE "${written}.new" "${written}" ONLY_IF_DIFFERENT)
    file(REMOVE "${written}.new")
    install(FILES "${written}" DESTINATION "${destination}" RENAME "${name}" COMPONENT ${component_of_${page}})
  endforeach()
endfunction()

# The pages, licence, changelog and bash completion; the example host with
# the development files (share/doc/feldstamm-dev/examples/, the ZIP's
# examples/), and in the ZIP the toolchain file it is built with.
function(feldstamm_documents)
  set(packaging "${PROJECT_SOURCE_DIR}/packaging")
  feldstamm_pages()
  set(examples "${FELDSTAMM_INSTALL_DOC_DIR}-dev/examples")
  if(WIN32)
    set(examples examples)
    install(FILES "${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-i686.cmake"
      DESTINATION cmake/toolchains COMPONENT development)
  endif()
  install(FILES "${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt" "${PROJECT_SOURCE_DIR}/examples/FirstHost.cpp"
    DESTINATION "${examples}" COMPONENT development)
  if(WIN32)
    # Windows reads CR LF text.
    foreach(pair IN ITEMS "packaging/COPYING;COPYING.txt")
      list(GET pair 0 source_path)
      list(GET pair 1 name)
      file(READ "${PROJECT_SOURCE_DIR}/${source_path}" text)
      string(REPLACE "\n" "\r\n" text "${text}")
      file(WRITE "${PROJECT_BINARY_DIR}/doc/${name}" "${text}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${source_path}")
      install(FILES "${PROJECT_BINARY_DIR}/doc/${name}" DESTINATION . COMPONENT runtime)
    endforeach()
    return()
  endif()
  # The Debian copyright file: the licence of packaging/COPYING in its format
  # (each line indented, an empty line as " .").
  file(READ "${packaging}/COPYING" lizenz)
  string(REGEX REPLACE "^[^\n]*\n\n" "" lizenz "${lizenz}")
  string(REGEX REPLACE "\n$" "" lizenz "${lizenz}")
  string(REPLACE "\n\n" "\n.\n" lizenz "${lizenz}")
  string(REPLACE "\n" "\n " FELDSTAMM_LICENSE_DEB " ${lizenz}")
  configure_file("${packaging}/copyright.in" "${PROJECT_BINARY_DIR}/doc/copyright" @ONLY)
  feldstamm_gz("${PROJECT_BINARY_DIR}/doc/changelog.gz" "${packaging}/changelog")
  add_custom_target(feldstamm_documents ALL DEPENDS "${PROJECT_BINARY_DIR}/doc/changelog.gz")
  foreach(package_name IN ITEMS runtime development)
    set(folder_path "${FELDSTAMM_INSTALL_DOC_DIR}")
    if(package_name STREQUAL "development")
      set(folder_path "${folder_path}-dev")
    endif()
    install(FILES "${PROJECT_BINARY_DIR}/doc/copyright" "${PROJECT_BINARY_DIR}/doc/changelog.gz"
      DESTINATION "${folder_path}" COMPONENT ${package_name})
  endforeach()
  if(NOT TARGET feldinfo AND NOT TARGET feldpflege)
    return()
  endif()
  # One completion for both programs, with the data's sub-case types and
  # years (cmake/FeldstammData.cmake), written when the project is configured.
  set(completion "${PROJECT_BINARY_DIR}/completion/feldstamm")
  list(JOIN FELDSTAMM_SUBCASE_TYPES " " FELDSTAMM_COMPLETION_SUBCASE_TYPES)
  list(JOIN FELDSTAMM_YEARS " " FELDSTAMM_COMPLETION_YEARS)
  configure_file("${packaging}/feldstamm.bash-completion.in" "${completion}" @ONLY)
  foreach(programm IN ITEMS feldinfo feldpflege)
    if(TARGET ${programm})
      install(FILES "${completion}" RENAME ${programm}
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions" COMPONENT runtime)
    endif()
  endforeach()
endfunction()

# The CMake package: feldstamm::interface (the host's headers),
# feldstamm::kovautil, ::kovabasis, ::kovaplugin (the host's libraries),
# feldstamm::loader (the trusted loading, static) and feldstamm::plugin (the
# plug-in, a module to load, not to link). On Windows for the mingw-w64
# toolchain that built it, with the import libraries.
function(feldstamm_cmake_package)
  include(CMakePackageConfigHelpers)
  include(FeldstammCompilerFacts)
  feldstamm_compiler_facts(FELDSTAMM_KIT)
  if(WIN32)
    cmake_path(GET CMAKE_CXX_COMPILER FILENAME compiler)
    set(FELDSTAMM_KIT_FIX "configure with -DCMAKE_CXX_COMPILER=${compiler}")
  else()
    set(FELDSTAMM_KIT_FIX "build against libstdc++ with its C++11 string ABI")
  endif()
  install(TARGETS kova_headers EXPORT feldstammTargets
    FILE_SET HEADERS DESTINATION "${FELDSTAMM_INSTALL_INCLUDE_DIR}" COMPONENT development)
  install(EXPORT feldstammTargets NAMESPACE feldstamm:: FILE feldstammTargets.cmake
    DESTINATION "${FELDSTAMM_INSTALL_CMAKE_DIR}" COMPONENT development)
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/feldstammConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/cmake/feldstammConfig.cmake"
    INSTALL_DESTINATION "${FELDSTAMM_INSTALL_CMAKE_DIR}")
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/cmake/feldstammConfigVersion.cmake"
    VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/cmake/feldstammConfig.cmake"
    "${PROJECT_BINARY_DIR}/cmake/feldstammConfigVersion.cmake" "${PROJECT_SOURCE_DIR}/cmake/FeldstammCompilerFacts.cmake"
    DESTINATION "${FELDSTAMM_INSTALL_CMAKE_DIR}" COMPONENT development)
endfunction()

# The pkg-config file, for a host built without CMake:
#   g++ -std=c++20 host.cpp $(pkg-config --cflags --libs feldstamm)
#   pkg-config --variable=plugin feldstamm     # the plug-in to load
# Its prefix is the absolute one it is installed under (cmake --install
# --prefix, the packages' /usr), written when it is installed, so the file
# names no folder of the build and the RUNPATH it gives does not run through
# the folder of the file itself.
# The Windows kit's file names its folders relative to itself instead
# (${pcfiledir}), as the ZIP is unpacked anywhere, and links the stack
# protector's libssp.a, which the kit's CMake targets carry
# (cmake/FeldstammHardening.cmake); a Windows program has no RUNPATH.
function(feldstamm_pkg_config)
  set(FELDSTAMM_PC_SYSTEM_LIBS "")
  foreach(bibliothek IN LISTS CMAKE_DL_LIBS)
    string(APPEND FELDSTAMM_PC_SYSTEM_LIBS " -l${bibliothek}")
  endforeach()
  set(FELDSTAMM_PC_RPATH " -Wl,-rpath,\${libdir}")
  if(WIN32)
    set(FELDSTAMM_PC_RPATH "")
    if(FELDSTAMM_HARDENING)
      string(APPEND FELDSTAMM_PC_SYSTEM_LIBS " -l:libssp.a")
    endif()
  endif()
  string(STRIP "${FELDSTAMM_PC_SYSTEM_LIBS}" FELDSTAMM_PC_SYSTEM_LIBS)
  # @...@ now but the prefix, the plug-in's file name once the targets are
  # known, the prefix when installing.
  set(FELDSTAMM_PC_PREFIX "@FELDSTAMM_PC_PREFIX@")
  if(WIN32)
    cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${FELDSTAMM_INSTALL_PKGCONFIG_DIR}"
      OUTPUT_VARIABLE up)
    string(REGEX REPLACE "/$" "" up "${up}")
    set(FELDSTAMM_PC_PREFIX "\${pcfiledir}/${up}")
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/feldstamm.pc.in" "${PROJECT_BINARY_DIR}/cmake/feldstamm.pc.in" @ONLY)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/cmake/feldstamm.pc" INPUT "${PROJECT_BINARY_DIR}/cmake/feldstamm.pc.in")
  # Installed as every file is (modes, folders, the manifest), then given
  # the prefix.
  install(CODE "
    set(feldstamm_pc_folder [==[${FELDSTAMM_INSTALL_PKGCONFIG_DIR}]==])
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${feldstamm_pc_folder}\" TYPE FILE
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES [==[${PROJECT_BINARY_DIR}/cmake/feldstamm.pc]==])
    set(feldstamm_pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${feldstamm_pc_folder}/feldstamm.pc\")
    file(READ \"\${feldstamm_pc}\" feldstamm_pc_text)
    string(REPLACE \"@FELDSTAMM_PC_PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" feldstamm_pc_text \"\${feldstamm_pc_text}\")
    file(WRITE \"\${feldstamm_pc}\" \"\${feldstamm_pc_text}\")"
    COMPONENT development)
endfunction()

function(feldstamm_packages)
  set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
  # All four numbers of the file version; CPack's default drops the fourth.
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_VENDOR "feldstamm")
  set(CPACK_PACKAGE_CONTACT "${FELDSTAMM_CONTACT}")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
  if(WIN32)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VAT master-data plug-in for the Kova host, with feldinfo and feldpflege")
    # One ZIP: the programs and DLLs, and the development kit of a Windows
    # host (headers, import libraries, the loader, the CMake package).
    set(CPACK_COMPONENTS_ALL runtime development)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  else()
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL runtime development)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "${PROJECT_NAME}")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "${PROJECT_NAME}-dev")
    set(forms_by_name ${FELDSTAMM_FORMS})
    list(SORT forms_by_name)
    list(JOIN forms_by_name " and " forms_by_name)
    set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "VAT master-data plug-in for the Kova host, with feldinfo and feldpflege
The plug-in answers the Kova tax-filing host's questions about the fields of
the German VAT forms ${forms_by_name} of the years ${FELDSTAMM_FIRST_YEAR} to ${FELDSTAMM_LAST_YEAR}: forms,
formats and Kennzahl metadata, from tables built into the library. It comes
with the host's three libraries, the command-line host feldinfo, which loads
the plug-in as the host does and asks it, and feldpflege, which shows the
built-in data by year for the people who keep it.")
    set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
      "VAT master-data plug-in for the Kova host: headers, loader, CMake package
The host's interface headers, with the calling contract of the plug-in, the
static library that loads the plug-in the trusted way (the file checked,
exactly that file loaded, registered, its service found), the CMake package
feldstamm (find_package(feldstamm CONFIG)), whose targets name the host's
libraries, the loader and the installed plug-in, and the pkg-config file
feldstamm.pc, for programs that load the plug-in as the host does.")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${PROJECT_NAME} (= ${PROJECT_VERSION})")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    # The host's libraries lie in a private folder of the library folder:
    # CPack calls ldconfig for them only when that is lib/ itself, which the
    # multiarch folder (prefix /usr, as the presets have) is not.
    # dpkg-shlibdeps finds the dependencies on the C and C++ runtime; the
    # host's libraries come with the package.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  include(CPack)
endfunction()

function(feldstamm_install_rules)
  set(host_libraries kovautil kovabasis kovaplugin)
  feldstamm_runpaths()

  # The import libraries of the Windows DLLs, like the loader, are for
  # building a host against the libraries: the development kit.
  install(TARGETS ${host_libraries} EXPORT feldstammTargets
    RUNTIME DESTINATION "${FELDSTAMM_INSTALL_HOST_DIR}" COMPONENT runtime
    LIBRARY DESTINATION "${FELDSTAMM_INSTALL_HOST_DIR}" COMPONENT runtime
    ARCHIVE DESTINATION "${FELDSTAMM_INSTALL_ARCHIVE_DIR}" COMPONENT development)
  install(TARGETS feldstamm_loader EXPORT feldstammTargets
    ARCHIVE DESTINATION "${FELDSTAMM_INSTALL_ARCHIVE_DIR}" COMPONENT development
    FILE_SET HEADERS DESTINATION "${FELDSTAMM_INSTALL_INCLUDE_DIR}" COMPONENT development)
  install(TARGETS feldstamm EXPORT feldstammTargets
    LIBRARY DESTINATION "${FELDSTAMM_INSTALL_PLUGIN_DIR}" COMPONENT runtime
    RUNTIME DESTINATION "${FELDSTAMM_INSTALL_PLUGIN_DIR}" COMPONENT runtime)
  foreach(programm IN ITEMS feldinfo feldpflege)
    if(TARGET ${programm})
      install(TARGETS ${programm} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
    endif()
  endforeach()
  if(TARGET mingw_runtime)
    get_target_property(runtime_dlls mingw_runtime FELDSTAMM_DLLS)
    install(FILES ${runtime_dlls} DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
  endif()
  feldstamm_manual_pages()
  feldstamm_documents()
  feldstamm_cmake_package()
  feldstamm_pkg_config()
  if(FELDSTAMM_PACKAGE)
    feldstamm_packages()
  endif()
endfunction()

if(FELDSTAMM_INSTALL)
  set(feldstamm_manpages_default ON)
  if(WIN32 OR CMAKE_CROSSCOMPILING)
    set(feldstamm_manpages_default OFF)
  endif()
  option(FELDSTAMM_MANPAGES "Make and install the manual pages (help2man)" ${feldstamm_manpages_default})
  # In this project's own top folder, once its targets exist.
  cmake_language(DEFER CALL feldstamm_install_rules)
endif()

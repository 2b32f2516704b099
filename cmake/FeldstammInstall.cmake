# Where `cmake --install` puts the shipped files, and the packages made of them.
#
#   Linux                                     Windows (one folder, as Windows
#   bin/feldinfo                              finds a program's DLLs beside it)
#   bin/feldpflege                            bin/feldinfo.exe, feldpflege.exe
#   lib/feldstamm/libkovautil.so
#   lib/feldstamm/libkovabasis.so             bin/kovautil.dll, kovabasis.dll,
#   lib/feldstamm/libkovaplugin.so                kovaplugin.dll, feldstamm.dll
#   lib/feldstamm/plugins/feldstamm.so        bin/ the compiler's runtime DLLs
#
# (lib is CMAKE_INSTALL_LIBDIR.) Every RUNPATH is relative to the file
# ($ORIGIN), and feldinfo finds the plug-in relative to itself, so the
# installed tree works under any prefix.
#
# Packages, from a configured and built tree:
#   cpack --preset deb            build/release/feldstamm_<version>_<arch>.deb
#   cpack --preset windows-zip    build/windows/feldstamm-<version>-win32.zip
#
# Included before the targets exist: the folders are needed by feldinfo's
# build, the rules are added once the top directory has made every target.
include_guard(GLOBAL)
include(GNUInstallDirs)

if(WIN32)
  set(FELDSTAMM_INSTALL_HOST_DIR "${CMAKE_INSTALL_BINDIR}")
  set(FELDSTAMM_INSTALL_PLUGIN_DIR "${CMAKE_INSTALL_BINDIR}")
else()
  set(FELDSTAMM_INSTALL_HOST_DIR "${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME}")
  set(FELDSTAMM_INSTALL_PLUGIN_DIR "${FELDSTAMM_INSTALL_HOST_DIR}/plugins")
endif()

# feldstamm_install_relativ(<variable> <from folder> <to folder>)
# The path from one installed folder to another, as "../lib/feldstamm".
function(feldstamm_install_relativ variable von nach)
  foreach(ordner IN ITEMS von nach)
    cmake_path(ABSOLUTE_PATH ${ordner} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  endforeach()
  cmake_path(RELATIVE_PATH nach BASE_DIRECTORY "${von}" OUTPUT_VARIABLE relativ)
  if(relativ STREQUAL "")
    set(relativ ".")
  endif()
  set(${variable} "${relativ}" PARENT_SCOPE)
endfunction()

# The plug-in's folder as feldinfo looks for it, relative to the program.
feldstamm_install_relativ(FELDSTAMM_INSTALL_PLUGIN_RELATIV
  "${CMAKE_INSTALL_BINDIR}" "${FELDSTAMM_INSTALL_PLUGIN_DIR}")

function(feldstamm_install_regeln)
  set(host_bibliotheken kovautil kovabasis kovaplugin)

  # The host's libraries find each other beside themselves, the plug-in finds
  # them one folder up, the program in the library folder.
  if(NOT WIN32 AND NOT APPLE)
    feldstamm_install_relativ(zu_host_von_plugin "${FELDSTAMM_INSTALL_PLUGIN_DIR}" "${FELDSTAMM_INSTALL_HOST_DIR}")
    feldstamm_install_relativ(zu_host_von_bin "${CMAKE_INSTALL_BINDIR}" "${FELDSTAMM_INSTALL_HOST_DIR}")
    set_target_properties(${host_bibliotheken} PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_target_properties(feldstamm PROPERTIES INSTALL_RPATH "$ORIGIN/${zu_host_von_plugin}")
    foreach(programm IN ITEMS feldinfo feldpflege)
      if(TARGET ${programm})
        set_target_properties(${programm} PROPERTIES INSTALL_RPATH "$ORIGIN/${zu_host_von_bin}")
      endif()
    endforeach()
  endif()

  # The import libraries of the Windows DLLs are for building against the
  # host, which the packages do not offer.
  install(TARGETS ${host_bibliotheken}
    RUNTIME DESTINATION "${FELDSTAMM_INSTALL_HOST_DIR}"
    LIBRARY DESTINATION "${FELDSTAMM_INSTALL_HOST_DIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT entwicklung EXCLUDE_FROM_ALL)
  install(TARGETS feldstamm
    LIBRARY DESTINATION "${FELDSTAMM_INSTALL_PLUGIN_DIR}"
    RUNTIME DESTINATION "${FELDSTAMM_INSTALL_PLUGIN_DIR}")
  foreach(programm IN ITEMS feldinfo feldpflege)
    if(TARGET ${programm})
      install(TARGETS ${programm} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    endif()
  endforeach()
  if(TARGET mingw_laufzeit)
    get_target_property(laufzeit_dlls mingw_laufzeit FELDSTAMM_DLLS)
    install(FILES ${laufzeit_dlls} DESTINATION "${CMAKE_INSTALL_BINDIR}")
  endif()

  set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
  # All four numbers of the file version; CPack's default drops the fourth.
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_VENDOR "feldstamm")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Master-data plug-in for the USt1A and USt1H VAT forms, with the command-line host feldinfo and the data keepers' feldpflege")
  set(CPACK_PACKAGE_CONTACT "feldstamm developers <feldstamm@localhost>")
  set(CPACK_STRIP_FILES ON)
  if(WIN32)
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # dpkg-shlibdeps finds the dependencies on the C and C++ runtime; the
  # host's libraries come with the package.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
  include(CPack)
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL feldstamm_install_regeln)

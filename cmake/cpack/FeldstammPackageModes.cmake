# Run by cpack once the files to pack are installed into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS, set in FeldstammReproducible.cmake). The folders
# that the installation creates take their modes from the umask, and the
# packages record them. Each gets rwxr-xr-x here, so that the package does not depend
# on the umask of whoever built it. The files have the modes that install()
# gives them, independent of the umask already.
file(GLOB_RECURSE feldstamm_entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(feldstamm_folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(feldstamm_entry IN LISTS feldstamm_entries)
  if(IS_DIRECTORY "${feldstamm_entry}" AND NOT IS_SYMLINK "${feldstamm_entry}")
    list(APPEND feldstamm_folders "${feldstamm_entry}")
  endif()
endforeach()
file(CHMOD ${feldstamm_folders} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Run by cpack before it packs (CPACK_PROJECT_CONFIG_FILE, set in
# FeldstammReproducible.cmake): the time of the source, which CPack writes
# as every file time of the .deb and the ZIP, so that a package rebuilt from
# the same source is the same byte for byte.
#
# SOURCE_DATE_EPOCH, when the caller sets it, is kept. Otherwise it is the
# time of the source as FeldstammSourceTime.cmake finds it: the last commit's,
# or without git the newest source file's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/../FeldstammSourceTime.cmake")
feldstamm_source_time(feldstamm_source_date_epoch
  SOURCE_DIR "${CPACK_FELDSTAMM_SOURCE_DIR}" BINARY_DIR "${CPACK_FELDSTAMM_BINARY_DIR}" GIT "${CPACK_FELDSTAMM_GIT}")
set(ENV{SOURCE_DATE_EPOCH} "${feldstamm_source_date_epoch}")

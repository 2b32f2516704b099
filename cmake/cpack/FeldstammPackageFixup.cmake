# Run by cpack once it has made a package, before it copies the package into
# the build folder (CPACK_POST_BUILD_SCRIPTS, set in
# FeldstammReproducible.cmake): what CPack 3.25 leaves to the build
# machine is made the same everywhere.
#
#   .deb  The three members of the outer ar archive keep the modes of the
#         files that CPack wrote, masked by the umask (rw------- under 077);
#         each is set to rw-r--r--, as dpkg-deb writes them.
#   .zip  CPack adds the files in the order in which the file system lists
#         the staging folder, writes the local time (so the time zone) into
#         each entry and the builder's user and group ids beside it. The ZIP
#         is made again from the staging folder: the files in byte order of
#         their names, each with the time SOURCE_DATE_EPOCH in UTC, no user
#         or group ids, no folder entries (Info-ZIP's zip -X -D).
include_guard(GLOBAL)

# feldstamm_ar_modes(<archive>)
function(feldstamm_ar_modes archive_path)
  set(header_length 60)
  file(SIZE "${archive_path}" length_bytes)
  file(READ "${archive_path}" magie LIMIT 8)
  if(NOT magie STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${archive_path} is not an ar archive")
  endif()
  set(position 8)
  while(position LESS length_bytes)
    file(READ "${archive_path}" head OFFSET ${position} LIMIT ${header_length})
    string(SUBSTRING "${head}" 58 2 ende)
    string(SUBSTRING "${head}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT ende STREQUAL "`\n" OR NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${archive_path}: no ar member header at byte ${position}")
    endif()
    string(SUBSTRING "${head}" 40 8 file_mode)
    if(NOT file_mode STREQUAL "100644  ")
      math(EXPR mode_position "${position} + 40")
      execute_process(
        COMMAND printf "100644  "
        COMMAND dd "of=${archive_path}" bs=1 seek=${mode_position} conv=notrunc status=none
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "${archive_path}: cannot write the mode of the member at byte ${position}")
      endif()
    endif()
    # Each member's data is padded to an even length.
    math(EXPR position "${position} + ${header_length} + ${size} + ${size} % 2")
  endwhile()
endfunction()

# feldstamm_rezip(<zip file>)
function(feldstamm_rezip packaging)
  find_program(FELDSTAMM_ZIP zip REQUIRED)
  find_program(FELDSTAMM_TOUCH touch REQUIRED)
  # The ZIP's entries are named from the folder above the staging folder
  # when the package has a top folder (feldstamm-<version>-win32/bin/...).
  if(CPACK_INCLUDE_TOPLEVEL_DIRECTORY)
    set(base "${CPACK_TOPLEVEL_DIRECTORY}")
  else()
    set(base "${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  file(GLOB_RECURSE file_list LIST_DIRECTORIES false RELATIVE "${base}" "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT file_list)
  if(file_list STREQUAL "")
    message(FATAL_ERROR "${CPACK_TEMPORARY_DIRECTORY} holds no files to pack")
  endif()
  set(listing "${CPACK_TOPLEVEL_DIRECTORY}/feldstamm-zip-listing.txt")
  list(JOIN file_list "\n" lines)
  file(WRITE "${listing}" "${lines}\n")

  set(ENV{TZ} UTC0)
  execute_process(
    COMMAND "${FELDSTAMM_TOUCH}" --no-dereference "--date=@$ENV{SOURCE_DATE_EPOCH}" -- ${file_list}
    WORKING_DIRECTORY "${base}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot set the time of the files in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  # Written beside the package and renamed over it; zip adds .zip to a
  # name without it.
  cmake_path(GET packaging PARENT_PATH folder_path)
  cmake_path(GET packaging FILENAME name)
  set(new "${folder_path}/new-${name}")
  file(REMOVE "${new}")
  execute_process(
    COMMAND "${FELDSTAMM_ZIP}" -X -D -q "${new}" -@
    WORKING_DIRECTORY "${base}"
    INPUT_FILE "${listing}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zip could not make ${new} (exit ${result})")
  endif()
  file(RENAME "${new}" "${packaging}")
  file(REMOVE "${listing}")
endfunction()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
foreach(feldstamm_package IN LISTS CPACK_PACKAGE_FILES)
  if(feldstamm_package MATCHES "\\.deb$")
    feldstamm_ar_modes("${feldstamm_package}")
  elseif(feldstamm_package MATCHES "\\.zip$")
    feldstamm_rezip("${feldstamm_package}")
  endif()
endforeach()

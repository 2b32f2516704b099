# The time of the source, in seconds since 1970: what the packages' file
# times (FeldstammSourceDateEpoch.cmake, which cpack runs) and the day that
# feldpflege's report names (tools/feldpflege_cli/) are both taken from, so that
# one source gives the same files whatever folder it is built in and whenever.
#
#   feldstamm_source_time(<variable> SOURCE_DIR <folder> BINARY_DIR <folder> [GIT <git>])
#       SOURCE_DATE_EPOCH, when the caller sets it. Otherwise the time of
#       the last commit (git log -1 --format=%ct) when the source folder is
#       the top of a git work tree; without git, the modification time of the
#       newest source file (in a tree unpacked from "git archive" every file
#       carries the commit's time).
#   feldstamm_project_source_time(<variable>)
#       that time for this project's source. A new commit configures the
#       build again, so that what is made from the time follows it.
#   feldstamm_source_date(<variable>)
#       that time's day, YYYY-MM-DD in UTC, for this project's source.
include_guard(GLOBAL)

function(feldstamm_source_time variable)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SOURCE_DIR;BINARY_DIR;GIT" "")
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${variable} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  set(zeit "")
  if(ARG_GIT)
    execute_process(
      COMMAND "${ARG_GIT}" -C "${ARG_SOURCE_DIR}" rev-parse --show-toplevel
      OUTPUT_VARIABLE worktree OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    # The folder must be the work tree's top, not a folder inside another one.
    if(result EQUAL 0)
      file(REAL_PATH "${worktree}" worktree)
      file(REAL_PATH "${ARG_SOURCE_DIR}" source_path)
      if(worktree STREQUAL source_path)
        execute_process(
          COMMAND "${ARG_GIT}" -C "${ARG_SOURCE_DIR}" log -1 --format=%ct
          OUTPUT_VARIABLE zeit OUTPUT_STRIP_TRAILING_WHITESPACE
          RESULT_VARIABLE result ERROR_QUIET)
        if(NOT result EQUAL 0)
          set(zeit "")
        endif()
      endif()
    endif()
  endif()

  if(NOT zeit MATCHES "^[0-9]+$")
    # The newest file of the source, leaving out git's folder and the build trees.
    set(zeit 0)
    file(GLOB entries LIST_DIRECTORIES true "${ARG_SOURCE_DIR}/*")
    foreach(entry IN LISTS entries)
      cmake_path(GET entry FILENAME name)
      if(name STREQUAL ".git" OR name STREQUAL "build" OR entry STREQUAL ARG_BINARY_DIR)
        continue()
      endif()
      if(IS_DIRECTORY "${entry}")
        file(GLOB_RECURSE file_list "${entry}/*")
      else()
        set(file_list "${entry}")
      endif()
      foreach(file_path IN LISTS file_list)
        file(TIMESTAMP "${file_path}" file_time "%s" UTC)
        if(file_time GREATER zeit)
          set(zeit "${file_time}")
        endif()
      endforeach()
    endforeach()
    message(STATUS "No git history in ${ARG_SOURCE_DIR}: the time of the source is that of its newest file")
  endif()
  set(${variable} "${zeit}" PARENT_SCOPE)
endfunction()

function(feldstamm_project_source_time variable)
  find_package(Git QUIET)
  feldstamm_source_time(zeit SOURCE_DIR "${PROJECT_SOURCE_DIR}" BINARY_DIR "${PROJECT_BINARY_DIR}" GIT "${GIT_EXECUTABLE}")
  if(GIT_FOUND AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --path-format=absolute --git-path logs/HEAD
      OUTPUT_VARIABLE head_file OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND EXISTS "${head_file}")
      set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_file}")
    endif()
  endif()
  set(${variable} "${zeit}" PARENT_SCOPE)
endfunction()

function(feldstamm_source_date variable)
  feldstamm_project_source_time(zeit)
  if(NOT zeit MATCHES "^[0-9]+$")
    set(${variable} "" PARENT_SCOPE)
    return()
  endif()
  # string(TIMESTAMP) gives the time of SOURCE_DATE_EPOCH when it is set.
  set(before "$ENV{SOURCE_DATE_EPOCH}")
  set(is_set FALSE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(is_set TRUE)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${zeit}")
  string(TIMESTAMP tag "%Y-%m-%d" UTC)
  if(is_set)
    set(ENV{SOURCE_DATE_EPOCH} "${before}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${variable} "${tag}" PARENT_SCOPE)
endfunction()

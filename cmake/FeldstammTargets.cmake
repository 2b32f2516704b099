# The one way a target of this project is made, so that none misses the
# project's defaults (feldstamm_target_defaults: C++20, the warnings, hidden
# symbols, FeldstammReproducible.cmake and FeldstammHardening.cmake):
#
#   feldstamm_library(<name> STATIC|SHARED|MODULE|OBJECT <sources>... [PLUGIN_CODE])
#   feldstamm_program(<name> <sources>...)
#
# PLUGIN_CODE: the library is the plug-in's code (feldstamm_plugin_code).
# A header-only library (add_library INTERFACE) compiles nothing and needs none.
#
# feldstamm_check_target_defaults(), which the top CMakeLists.txt defers to
# the end of the configuration, fails it when a library or program of the
# project's folders was made another way.
include_guard(GLOBAL)
include(FeldstammReproducible)
include(FeldstammHardening)
include(FeldstammWarnings)

function(feldstamm_library name kind)
  cmake_parse_arguments(ARG "PLUGIN_CODE" "" "" ${ARGN})
  if(NOT kind MATCHES "^(STATIC|SHARED|MODULE|OBJECT)$")
    message(FATAL_ERROR "feldstamm_library(${name} ${kind}): the kind is one of STATIC, SHARED, MODULE, OBJECT")
  endif()
  add_library(${name} ${kind} ${ARG_UNPARSED_ARGUMENTS})
  feldstamm_target_defaults(${name})
  if(ARG_PLUGIN_CODE)
    feldstamm_plugin_code(${name})
  endif()
endfunction()

function(feldstamm_program name)
  add_executable(${name} ${ARGN})
  feldstamm_target_defaults(${name})
endfunction()

function(feldstamm_check_target_defaults)
  set(folders "${PROJECT_SOURCE_DIR}")
  set(missing "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(source DIRECTORY "${folder}" PROPERTY SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
    if(NOT inside)
      # Another project's sources (the cross build's GoogleTest).
      continue()
    endif()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(kind ${target} TYPE)
      get_target_property(defaults ${target} FELDSTAMM_DEFAULTS)
      if(kind MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" AND NOT defaults)
        list(APPEND missing "${target} (${source})")
      endif()
    endforeach()
  endwhile()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "These targets were not made by feldstamm_library or feldstamm_program "
      "(cmake/FeldstammTargets.cmake) and lack the project's defaults:\n  ${missing}")
  endif()
endfunction()

# feldstamm_target_defaults(<target>)
# C++20, the warning set every target is built with, hidden symbols by
# default (a shared library exports only what its export macro marks),
# output that does not depend on where or when it is built
# (FeldstammReproducible.cmake), and the hardening of what ships
# (FeldstammHardening.cmake). Called by feldstamm_library and
# feldstamm_program (FeldstammTargets.cmake), which every target is made with.
function(feldstamm_target_defaults target)
  set_property(TARGET ${target} PROPERTY FELDSTAMM_DEFAULTS ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    POSITION_INDEPENDENT_CODE ON)
  feldstamm_reproducible(${target})
  feldstamm_hardening(${target})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(FELDSTAMM_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# feldstamm_plugin_code(<target>)
# A library of the plug-in's code: compiled as the plug-in (FELDSTAMM_BUILD,
# which exports the plug-in and extension classes' inline members and the
# entry points) for itself only. Its users, the plug-in and the tests and
# benchmarks that link the library directly, learn that the value classes come
# from it (KOVAWERTE_STATIC), not from kovabasis.
function(feldstamm_plugin_code target)
  target_compile_definitions(${target} PRIVATE FELDSTAMM_BUILD PUBLIC KOVAWERTE_STATIC)
endfunction()

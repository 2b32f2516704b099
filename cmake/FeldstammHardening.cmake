# feldstamm_hardening(<target>)
# What ships is built as Debian's hardening=+all builds a package (see
# dpkg-buildflags): the stack protector on functions with arrays or
# addresses taken, stack clash protection, control-flow protection on x86,
# the fortified libc calls (only with optimisation, where the compiler sees
# the sizes), and in the link the relocations read-only and every symbol
# bound at load time (RELRO and BIND_NOW); programs are position-independent
# (check_pie_supported in the top CMakeLists.txt). On Windows, mingw-w64
# offers the stack protector and the fortified calls through libssp, which
# is linked statically so that no further runtime DLL ships; ASLR and DEP
# (dynamicbase, nxcompat) are binutils' defaults there, and RELRO and
# BIND_NOW have no meaning.
#
# FELDSTAMM_HARDENING turns it off (the fuzz preset does: the fortified calls
# would hide overflows from AddressSanitizer).
option(FELDSTAMM_HARDENING "Build with the compiler's and linker's hardening (Debian's hardening=+all)" ON)

function(feldstamm_hardening target)
  if(NOT FELDSTAMM_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  set(optimised "$<NOT:$<CONFIG:Debug>>")
  target_compile_options(${target} PRIVATE -fstack-protector-strong
    "$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
  if(WIN32)
    # After every object and static library that calls it: a static
    # library hands it on to whatever links it.
    get_target_property(kind ${target} TYPE)
    if(kind MATCHES "EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY")
      target_link_libraries(${target} PRIVATE -l:libssp.a)
    elseif(kind STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} INTERFACE "$<LINK_ONLY:-l:libssp.a>")
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    target_compile_options(${target} PRIVATE -fcf-protection)
  endif()
  target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endfunction()

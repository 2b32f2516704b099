# The hardening of the Windows modules that ship: each DLL and program has
# ASLR and DEP (DllCharacteristics DYNAMIC_BASE 0x40 and NX_COMPAT 0x100) and
# imports no libssp-0.dll: the stack protector's library is linked in.
#
#   cmake -DOBJDUMP=<objdump> -DMODULES=<file;file...> -P ModuleHardeningTest.cmake
cmake_minimum_required(VERSION 3.25)

set(errors)
foreach(module IN LISTS MODULES)
  execute_process(COMMAND "${OBJDUMP}" -p "${module}" OUTPUT_VARIABLE text RESULT_VARIABLE status)
  get_filename_component(name "${module}" NAME)
  if(NOT status EQUAL 0 OR NOT text MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
    list(APPEND errors "${name}: objdump -p shows no DllCharacteristics")
    continue()
  endif()
  math(EXPR traits "0x${CMAKE_MATCH_1}")
  math(EXPR aslr "${traits} & 0x40")
  math(EXPR dep "${traits} & 0x100")
  if(aslr EQUAL 0)
    list(APPEND errors "${name}: no ASLR (DYNAMIC_BASE) in DllCharacteristics 0x${CMAKE_MATCH_1}")
  endif()
  if(dep EQUAL 0)
    list(APPEND errors "${name}: no DEP (NX_COMPAT) in DllCharacteristics 0x${CMAKE_MATCH_1}")
  endif()
  if(text MATCHES "\n\tDLL Name: libssp-0.dll\n")
    list(APPEND errors "${name}: imports libssp-0.dll, which does not ship (link libssp.a)")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n" lines)
  message(FATAL_ERROR "${lines}")
endif()

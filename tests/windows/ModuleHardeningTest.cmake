# The hardening of the Windows modules that ship: each DLL and program has
# ASLR and DEP (DllCharacteristics DYNAMIC_BASE 0x40 and NX_COMPAT 0x100) and
# imports no libssp-0.dll: the stack protector's library is linked in.
#
#   cmake -DOBJDUMP=<objdump> -DMODULES=<file;file...> -P ModuleHardeningTest.cmake
cmake_minimum_required(VERSION 3.25)

set(fehler)
foreach(modul IN LISTS MODULES)
  execute_process(COMMAND "${OBJDUMP}" -p "${modul}" OUTPUT_VARIABLE text RESULT_VARIABLE status)
  get_filename_component(name "${modul}" NAME)
  if(NOT status EQUAL 0 OR NOT text MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
    list(APPEND fehler "${name}: objdump -p shows no DllCharacteristics")
    continue()
  endif()
  math(EXPR merkmale "0x${CMAKE_MATCH_1}")
  math(EXPR aslr "${merkmale} & 0x40")
  math(EXPR dep "${merkmale} & 0x100")
  if(aslr EQUAL 0)
    list(APPEND fehler "${name}: no ASLR (DYNAMIC_BASE) in DllCharacteristics 0x${CMAKE_MATCH_1}")
  endif()
  if(dep EQUAL 0)
    list(APPEND fehler "${name}: no DEP (NX_COMPAT) in DllCharacteristics 0x${CMAKE_MATCH_1}")
  endif()
  if(text MATCHES "\n\tDLL Name: libssp-0.dll\n")
    list(APPEND fehler "${name}: imports libssp-0.dll, which does not ship (link libssp.a)")
  endif()
endforeach()
if(fehler)
  list(JOIN fehler "\n" zeilen)
  message(FATAL_ERROR "${zeilen}")
endif()

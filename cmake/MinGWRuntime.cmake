# feldstamm_mingw_runtime(<target>)
#
# Every library and program of the Windows build links the compiler's runtime
# as DLLs (libstdc++, libgcc with its DWARF-2 unwinder, winpthreads), so that
# one C++ runtime serves the whole process: exceptions, strings, lists and
# maps pass between the host's DLLs, the plug-in and the programs, and memory
# is freed by the runtime that allocated it. A runtime linked statically into
# each DLL would give each its own unwinder and allocator.
#
# Windows looks for a program's DLLs beside it, so the runtime DLLs are copied
# into the folder of the programs; <target> is built only once they are there.
# Debian ships them with their debugging sections (libstdc++ is 21 MB so),
# which the copies leave out.
function(feldstamm_mingw_runtime target)
  set(runtime_dlls libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  set(kopien)
  foreach(dll IN LISTS runtime_dlls)
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    # The compiler echoes the bare name when it has no such file.
    if(NOT IS_ABSOLUTE "${source}" OR NOT EXISTS "${source}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no runtime DLL ${dll}")
    endif()
    cmake_path(NORMAL_PATH source)
    set(target_path "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll}")
    # strip writes a PE file anew and stamps its header with the time of
    # SOURCE_DATE_EPOCH, else of now: the time of the runtime's file keeps
    # the copy the same from build to build.
    file(TIMESTAMP "${source}" dll_time "%s" UTC)
    add_custom_command(
      OUTPUT "${target_path}"
      COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${dll_time}"
              "${CMAKE_STRIP}" --strip-debug -o "${target_path}" "${source}"
      DEPENDS "${source}"
      COMMENT "Copying the runtime ${dll} beside the programs, without its debugging sections"
      VERBATIM)
    list(APPEND kopien "${target_path}")
  endforeach()
  add_custom_target(mingw_runtime ALL DEPENDS ${kopien})
  # The copies, for the installation beside the programs.
  set_target_properties(mingw_runtime PROPERTIES FELDSTAMM_DLLS "${kopien}")
  add_dependencies(${target} mingw_runtime)
endfunction()

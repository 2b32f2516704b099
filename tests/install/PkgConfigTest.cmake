# A host built without CMake: the example host, as the development files
# install it (share/doc/feldstamm-dev/examples/FirstHost.cpp), compiled and
# linked with what `pkg-config --cflags --libs feldstamm` says
# of an installed prefix, the file found through an absolute PKG_CONFIG_LIBDIR
# and through a relative PKG_CONFIG_PATH, and each run with the plug-in that
# `pkg-config --variable=plugin feldstamm` names, from a folder of its own,
# once the development files (the pkg-config file among them) are removed.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DSOURCE=<source tree> -DDEST=<scratch folder>
#         -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DCXX=<compiler> -DPKG_CONFIG=<pkg-config>
#         [-DCXXFLAGS=... -DEXEFLAGS=...] -P PkgConfigTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/FirstHostAnswers.cmake")

# pkg-config's flags are split at spaces and know no quoting: a prefix whose
# name holds a space or a character of the shell cannot be named by them. In
# a build folder of such a name the test installs into a folder of a plain one.
if(DEST MATCHES "[^-A-Za-z0-9_./+]")
  string(SHA256 hash "${DEST}")
  string(SUBSTRING "${hash}" 0 12 hash)
  set(DEST "/tmp/feldstamm-pkg-config-${hash}")
endif()
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}/bau")
set(configuration)
if(CONFIG)
  set(configuration --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" ${configuration}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(example "${DEST}/prefix/share/doc/feldstamm-dev/examples/FirstHost.cpp")
# Only this prefix's files, none of the machine's.
unset(ENV{PKG_CONFIG_PATH})
function(pkg_config variable)
  execute_process(COMMAND "${PKG_CONFIG}" ${ARGN} feldstamm WORKING_DIRECTORY "${DEST}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} feldstamm failed (${status}):\n${errors}")
  endif()
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()

# build_host(<name>): the example host built with pkg-config's flags as the
# environment finds the file, and the plug-in the file names.
separate_arguments(own_flags UNIX_COMMAND "${CXXFLAGS} ${EXEFLAGS}")
function(build_host name)
  pkg_config(flags --cflags --libs)
  pkg_config(plugin --variable=plugin)
  if(NOT EXISTS "${plugin}")
    message(FATAL_ERROR "pkg-config names the plug-in ${plugin}, which is not there")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  execute_process(COMMAND "${CXX}" -std=c++20 ${own_flags} "${example}" -o "${DEST}/bau/${name}"
    ${flags}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the example host does not build with pkg-config's flags ${flags} (${name}):\n${output}")
  endif()
  set(plugin_of_${name} "${plugin}" PARENT_SCOPE)
endfunction()

set(ENV{PKG_CONFIG_LIBDIR} "${DEST}/prefix/${LIBDIR}/pkgconfig")
build_host(absolute_libdir)
set(ENV{PKG_CONFIG_LIBDIR} "${DEST}/no-such-folder")
set(ENV{PKG_CONFIG_PATH} "prefix/${LIBDIR}/pkgconfig")
build_host(relative_path)

# What the -dev package holds goes: the hosts keep only their RUNPATH.
file(REMOVE_RECURSE "${DEST}/prefix/${LIBDIR}/pkgconfig" "${DEST}/prefix/${LIBDIR}/cmake" "${DEST}/prefix/include")
file(GLOB archives "${DEST}/prefix/${LIBDIR}/feldstamm/*.a")
file(REMOVE ${archives})
# The host's libraries through the RUNPATH that the flags gave, nothing else.
unset(ENV{LD_LIBRARY_PATH})
foreach(name IN ITEMS absolute_libdir relative_path)
  execute_process(COMMAND "${DEST}/bau/${name}" "${plugin_of_${name}}" WORKING_DIRECTORY "${DEST}/bau"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  check_first_host("pkg-config, ${name}" "${status}" "${output}" "${errors}")
endforeach()

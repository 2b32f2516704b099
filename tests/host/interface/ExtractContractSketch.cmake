# The call sequence that opens host/interface/PluginContract.h, taken out of
# its comment as code: the lines between "// sketch:" and "// end of sketch"
# that are indented by three spaces after the "//". A line of prose between
# them parts the definitions from the statements of a host's function; the
# statements go into a function template that hands the sketch's results
# (service, found, info) to a check.
#
#   cmake -DHEADER=<PluginContract.h> -DOUTPUT=<file> -P ExtractContractSketch.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${HEADER}" text_lines)
set(part "")
set(definitionen "")
set(anweisungen "")
foreach(text_line IN LISTS text_lines)
  if(text_line STREQUAL "// sketch:")
    set(part definitionen)
  elseif(text_line STREQUAL "// end of sketch")
    set(part ende)
    break()
  elseif(part STREQUAL "")
    continue()
  elseif(text_line MATCHES "^//   (.*)$")
    string(APPEND ${part} "${CMAKE_MATCH_1}\n")
  elseif(text_line STREQUAL "//")
    string(APPEND ${part} "\n")
  elseif(text_line MATCHES "^// " AND part STREQUAL "definitionen")
    set(part anweisungen)
  else()
    message(FATAL_ERROR "${HEADER}: the sketch holds a line that is neither code nor the one line of prose: '${text_line}'")
  endif()
endforeach()
if(NOT part STREQUAL "ende" OR definitionen STREQUAL "" OR anweisungen STREQUAL "")
  message(FATAL_ERROR "${HEADER} has no sketch of definitions and statements between "
    "'// sketch:' and '// end of sketch'")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "// Made from ${HEADER} by ExtractContractSketch.cmake.
@definitionen@
template <typename Resolve, typename Check>
void runContractSketch(Resolve resolve, Check check) {
@anweisungen@
  check(service, found, info);
}
" @ONLY)

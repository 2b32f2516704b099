# The test cases named under THREADS carry the label "threads" once CTest has
# listed them: a threaded test that was renamed would otherwise drop out of
# the tsan preset without a word.
#
#   cmake -DCTEST=<ctest> -DBUILD=<build tree> -DTEST_NAMES=<Suite.Name,...> -P ThreadsLabelTest.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" TEST_NAMES "${TEST_NAMES}")
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" -N -L threads
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
foreach(name IN LISTS TEST_NAMES)
  string(REPLACE "." "\\." pattern "${name}")
  if(NOT listing MATCHES "Test +#[0-9]+: ${pattern}\n")
    message(FATAL_ERROR "${name} is named under THREADS but is no test labelled threads:\n${listing}")
  endif()
endforeach()

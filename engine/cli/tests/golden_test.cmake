# Runs the driver on every NAME.COMMAND.in in GOLDEN and compares its exit
# status, standard error and standard output with NAME.COMMAND.expected.
# Usage: cmake -DCLI=<path to juxtra-engine> -DGOLDEN=<folder> -P golden_test.cmake
file(GLOB inputs "${GOLDEN}/*.in")
if(NOT inputs)
  message(FATAL_ERROR "no cases in ${GOLDEN}")
endif()
set(failed "")
foreach(input IN LISTS inputs)
  get_filename_component(stem "${input}" NAME_WLE)
  string(REGEX REPLACE "^.*\\." "" command "${stem}")
  execute_process(COMMAND ${CLI} ${command} INPUT_FILE "${input}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ "${GOLDEN}/${stem}.expected" expected)
  set(actual "status ${status}\n--- stderr\n${err}--- stdout\n${out}")
  if(NOT actual STREQUAL expected)
    string(APPEND failed "\n${stem}:\n${actual}\nexpected:\n${expected}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "answers differ:${failed}")
endif()

# Runs the table command on hostile requests: each must end with status 2 and
# one line on standard error, never with a crash.
# Usage: cmake -DCLI=<path to juxtra-engine> -DWORK=<folder> -P hostile_input.cmake
string(REPEAT "[" 200000 open)
string(REPEAT "]" 200000 close)
set(cases
    "${open}${close}"
    "{\"type\":\"diff\",\"original\":${open}${close},\"modified\":[]}"
    "{\"type\":\"diff\",\"original\":[[\"a\"]],\"modified\":[[\"a\"]],\"flags\":{\"x\":${open}${close}}}"
    "{\"type\":\"diff\",\"original\":[[1e999]],\"modified\":[]}"
    "{\"type\":\"diff\",\"original\":[],\"modified\":[],\"flags\":{\"ignore_case\":-1e400}}")
file(MAKE_DIRECTORY "${WORK}")
set(index 0)
foreach(request IN LISTS cases)
  math(EXPR index "${index} + 1")
  file(WRITE "${WORK}/hostile_${index}.json" "${request}")
  execute_process(COMMAND ${CLI} table INPUT_FILE "${WORK}/hostile_${index}.json"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "request ${index}: exit status ${status}, expected 2; stderr: ${err}")
  endif()
  if(NOT err MATCHES "^juxtra-engine table: invalid JSON: [^\n]+\n$")
    message(FATAL_ERROR "request ${index}: expected one line on stderr, got '${err}'")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "request ${index}: unexpected output '${out}'")
  endif()
endforeach()

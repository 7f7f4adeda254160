# Runs `juxtra-engine word` on a small input and on bad inputs.
# Usage: cmake -DENGINE=<path to juxtra-engine> -P word_cli_test.cmake

function(run_word input out_status out_stdout out_stderr)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/word_cli_input.json" "${input}")
  execute_process(COMMAND "${ENGINE}" word
    INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/word_cli_input.json"
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

run_word([=[{"a": ["x", "y", "z", 1], "b": ["x", "q", "z", "1"]}]=] status stdout stderr)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "good input: status ${status}, stderr: ${stderr}")
endif()
string(STRIP "${stdout}" stdout)
if(NOT stdout STREQUAL [=[[{"a0":1,"a1":2,"b0":1,"b1":2}]]=])
  message(FATAL_ERROR "good input: unexpected output ${stdout}")
endif()

# Nesting far beyond the driver's depth limit.
string(REPEAT "[" 200000 open)
string(REPEAT "]" 200000 close)
foreach(bad IN ITEMS
    [=[{"a": ["x"], "b": "x"}]=]
    [=[{"a": [["x"]], "b": []}]=]
    [=[["x"]]=]
    [=[{"a": ["x"]]=]
    [=[{"a": [1e999], "b": []}]=]
    "{\"a\": ${open}${close}, \"b\": []}")
  run_word("${bad}" status stdout stderr)
  string(SUBSTRING "${bad}" 0 40 shown)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "bad input ${shown}: status ${status}, expected 2")
  endif()
  if(NOT stderr MATCHES "^juxtra-engine word: [^\n]+\n$")
    message(FATAL_ERROR "bad input ${shown}: expected one line on stderr, got '${stderr}'")
  endif()
  if(NOT stdout STREQUAL "")
    message(FATAL_ERROR "bad input ${shown}: unexpected output '${stdout}'")
  endif()
endforeach()

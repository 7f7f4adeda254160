# Runs `juxtra-engine document` on a request file, on standard input and on bad input.
# Usage: cmake -DENGINE=<juxtra-engine> -DCASES=<tests/cli folder> -P document_cli_test.cmake

file(READ "${CASES}/reply.json" golden)
string(STRIP "${golden}" golden)

execute_process(COMMAND "${ENGINE}" document "${CASES}/request.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
string(STRIP "${stdout}" stdout)
if(NOT status EQUAL 0 OR NOT stdout STREQUAL golden)
  message(FATAL_ERROR "request file: status ${status}, stderr '${stderr}', output ${stdout}")
endif()

execute_process(COMMAND "${ENGINE}" document INPUT_FILE "${CASES}/request.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
string(STRIP "${stdout}" stdout)
if(NOT status EQUAL 0 OR NOT stdout STREQUAL golden)
  message(FATAL_ERROR "standard input: status ${status}, stderr '${stderr}', output ${stdout}")
endif()

function(expect_refused label)
  execute_process(COMMAND "${ENGINE}" document ${ARGN}
    INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/document_cli_input.json"
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "${label}: status ${status}, expected 2")
  endif()
  if(NOT stderr MATCHES "^juxtra-engine document: [^\n]+\n$")
    message(FATAL_ERROR "${label}: expected one line on stderr, got '${stderr}'")
  endif()
  if(NOT stdout STREQUAL "")
    message(FATAL_ERROR "${label}: expected no output, got '${stdout}'")
  endif()
endfunction()

set(counts [=["pageCounts": {"original": 1, "modified": 1}]=])
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
foreach(bad IN ITEMS
    "not json"
    "[]"
    "{\"original\": [], ${counts}}"
    "{\"original\": {}, \"modified\": [], ${counts}}"
    "{\"original\": [{\"page\": 2, \"text\": \"x\", \"x\": 0, \"y\": 0, \"w\": 0, \"h\": 0}], \"modified\": [], ${counts}}"
    "{\"original\": [{\"page\": 1.5, \"text\": \"x\", \"x\": 0, \"y\": 0, \"w\": 0, \"h\": 0}], \"modified\": [], ${counts}}"
    "{\"original\": [{\"page\": 1, \"text\": 7, \"x\": 0, \"y\": 0, \"w\": 0, \"h\": 0}], \"modified\": [], ${counts}}"
    "{\"original\": [], \"modified\": [], ${counts}, \"ignore\": {\"footnotes\": \"yes\"}}"
    "{\"original\": [], \"modified\": [], ${counts}, \"figures\": {\"original\": [{\"page\": 1, \"x\": 0, \"y\": 0, \"w\": 1, \"h\": 1, \"pt\": {\"w\": 20, \"h\": 20}, \"thumb\": [1], \"rgb\": [1, 2, 3]}], \"modified\": []}}"
    "{\"original\": [], \"modified\": [], \"pageCounts\": {\"original\": 1e999, \"modified\": 1}}"
    "{\"original\": ${open}${close}, \"modified\": [], ${counts}}")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/document_cli_input.json" "${bad}")
  string(SUBSTRING "${bad}" 0 60 shown)
  expect_refused("bad input ${shown}")
endforeach()

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/document_cli_input.json" "{}")
expect_refused("missing file" "${CASES}/no-such-request.json")
expect_refused("extra argument" "${CASES}/request.json" "more")

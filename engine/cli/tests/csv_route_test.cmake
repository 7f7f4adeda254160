# The table command gives the same reply for two .csv files as for the same
# tables sent as a request, and names a file it cannot read.
# Usage: cmake -DCLI=<juxtra-engine> -DWORK=<folder> -P csv_route_test.cmake
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/a.csv" "id,name,note\n1,bolt,\"a, b\"\n2,nut,x\n3,pin,y\n")
file(WRITE "${WORK}/b.csv" "id,name,note\r\n1,bolt,\"a, b\"\r\n2,nut,\"x\"\"q\"\r\n4,cap,z\r\n")
file(WRITE "${WORK}/request.json"
  [=[{"type":"diff","original":[["id","name","note"],["1","bolt","a, b"],["2","nut","x"],["3","pin","y"]],]=]
  [=["modified":[["id","name","note"],["1","bolt","a, b"],["2","nut","x\"q"],["4","cap","z"]],]=]
  [=["flags":{"show_unchanged":true}}]=])
execute_process(COMMAND ${CLI} table "${WORK}/a.csv" "${WORK}/b.csv" --flags "{\"show_unchanged\":true}"
                RESULT_VARIABLE status OUTPUT_VARIABLE fromFiles ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "csv files: exit status ${status}: ${err}")
endif()
execute_process(COMMAND ${CLI} table INPUT_FILE "${WORK}/request.json"
                RESULT_VARIABLE status OUTPUT_VARIABLE fromRequest ERROR_VARIABLE err)
if(NOT fromFiles STREQUAL fromRequest)
  message(FATAL_ERROR "replies differ:\n${fromFiles}\n${fromRequest}")
endif()
foreach(args IN ITEMS "${WORK}/a.csv;${WORK}/missing.csv" "${WORK}/a.csv;${WORK}/request.json"
                      "${WORK}/a.csv")
  execute_process(COMMAND ${CLI} table ${args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^juxtra-engine table: [^\n]+\n$" OR NOT out STREQUAL "")
    message(FATAL_ERROR "${args}: status ${status}, stderr '${err}', stdout '${out}'")
  endif()
endforeach()

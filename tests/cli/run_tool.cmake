# Runs lanx-tool with the '|'-separated ARGS and checks exit status, stdout and stderr.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${TOOL}" ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${EXPECT_STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}; stderr: ${err}")
endif()
if(NOT out MATCHES "${EXPECT_OUT}")
    message(FATAL_ERROR "stdout '${out}' does not match '${EXPECT_OUT}'")
endif()
if(NOT err MATCHES "${EXPECT_ERR}")
    message(FATAL_ERROR "stderr '${err}' does not match '${EXPECT_ERR}'")
endif()

# Writes one add_test() per test function of a Qt Test program.
# Inputs: EXE, NAME, OUT, WORKDIR, ENVIRONMENT (a list), TIMEOUT (seconds, per function).
set(env_args)
foreach(entry IN LISTS ENVIRONMENT)
    list(APPEND env_args "${entry}")
endforeach()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env_args} ${EXE} -functions
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} -functions failed (${result}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        set(fn ${CMAKE_MATCH_1})
        string(APPEND content
            "add_test([=[${NAME}.${fn}]=] [=[${EXE}]=] [=[${fn}]=])\n"
            "set_tests_properties([=[${NAME}.${fn}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
            " ENVIRONMENT [=[${ENVIRONMENT}]=] TIMEOUT ${TIMEOUT})\n")
    endif()
endforeach()
if(content STREQUAL "")
    string(APPEND content "add_test([=[${NAME}]=] [=[${EXE}]=])\n")
endif()
file(WRITE "${OUT}" "${content}")

# Runs the fuzzer for SECONDS on a working corpus grown from SEEDS.
file(MAKE_DIRECTORY ${WORK})
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK})
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=2048 -print_final_stats=1
            -artifact_prefix=${WORK}/../ ${WORK}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); the input is beside ${WORK}")
endif()

execute_process(COMMAND ${PROGRAMM} -h RESULT_VARIABLE rc)

cmake_minimum_required(VERSION 3.25)
# The .exe carries its manifest (UTF-8 code page, long paths) and the version Explorer shows.
execute_process(COMMAND ${WINDRES} -J coff -O rc -i ${PROGRAMM} OUTPUT_VARIABLE rc
  RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "windres konnte die Ressourcen von ${PROGRAMM} nicht lesen")
endif()
foreach(erwartet IN ITEMS "VALUE \"FileVersion\", \"${FASSUNG}\""
    "VALUE \"ProductVersion\", \"${FASSUNG}\"" "RT_MANIFEST"
    ">UTF-8</activeCodePage>" ">true</longPathAware>")
  string(FIND "${rc}" "${erwartet}" stelle)
  if(stelle EQUAL -1)
    message(SEND_ERROR "${PROGRAMM}: ${erwartet} fehlt in den Ressourcen")
  endif()
endforeach()

# krumfelden_fuzzer(NAME QUELLE): a libFuzzer target over the library, built only in the fuzz
# preset (clang, KRUMFELDEN_FUZZ=ON). Seed corpora lie beside the source in NAME_korpus/.
option(KRUMFELDEN_FUZZ "libFuzzer-Ziele bauen (nur mit clang)" OFF)
function(krumfelden_fuzzer name quelle)
  if(NOT KRUMFELDEN_FUZZ)
    return()
  endif()
  add_executable(${name} ${quelle})
  target_link_libraries(${name} PRIVATE krumfelden)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

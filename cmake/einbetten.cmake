# krumfelden_einbetten(ZIEL NAME DATEI): compiles DATEI into the object library ZIEL (created in
# the calling directory, so the generating rule belongs to it) as
#   namespace eingebettet { extern const std::span<const unsigned char> NAME; }
function(krumfelden_einbetten ziel name datei)
  set(ausgabe ${CMAKE_CURRENT_BINARY_DIR}/eingebettet_${name}.cpp)
  add_custom_command(OUTPUT ${ausgabe}
    COMMAND ${CMAKE_COMMAND} -DDATEI=${datei} -DNAME=${name} -DAUSGABE=${ausgabe}
            -P ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
    DEPENDS ${datei} ${CMAKE_SOURCE_DIR}/cmake/einbetten_schreiben.cmake
    COMMENT "Bette ${datei} ein")
  if(NOT TARGET ${ziel})
    add_library(${ziel} OBJECT)
  endif()
  target_sources(${ziel} PRIVATE ${ausgabe})
endfunction()

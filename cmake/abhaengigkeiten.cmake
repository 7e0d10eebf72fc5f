# The libraries every unit may use, gathered in one interface target.
add_library(krumfelden_abhaengigkeiten INTERFACE)
find_package(Threads REQUIRED)

if(WIN32)
  # Built from Debian's sources by scripts/windows-abhaengigkeiten.sh into KRUMFELDEN_WINDOWS_DEPS
  # (set by the toolchain file cmake/mingw.cmake): static libraries, nothing to ship beside the
  # .exe. Imported by path, so a missing cache fails here with the script's name, not later.
  set(deps ${KRUMFELDEN_WINDOWS_DEPS})
  if(NOT EXISTS ${deps}/versionen.txt)
    message(FATAL_ERROR "Keine Windows-Abhängigkeiten in ${deps}: "
      "zuerst scripts/windows-abhaengigkeiten.sh ausführen")
  endif()
  function(krumfelden_statisch name datei)
    add_library(${name} STATIC IMPORTED)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${datei})
  endfunction()
  krumfelden_statisch(krumfelden_curl ${deps}/lib/libcurl.a)
  krumfelden_statisch(krumfelden_zip ${deps}/lib/libzip.a)
  krumfelden_statisch(krumfelden_re2 ${deps}/lib/libre2.a)
  krumfelden_statisch(krumfelden_zlib /usr/x86_64-w64-mingw32/lib/libz.a)
  target_include_directories(krumfelden_abhaengigkeiten SYSTEM INTERFACE ${deps}/include)
  # CURL_STATICLIB and ZIP_STATIC: the headers would otherwise declare dllimport functions.
  # FMT_HEADER_ONLY: fmt is used as headers, like cpp-httplib and nlohmann/json.
  # _WIN32_WINNT 0x0A00: Windows 10, the oldest system the players run; cpp-httplib needs at
  # least Vista's socket functions.
  target_compile_definitions(krumfelden_abhaengigkeiten INTERFACE CURL_STATICLIB ZIP_STATIC
    FMT_HEADER_ONLY _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
    WIN32_LEAN_AND_MEAN)
  # SHA-256 through CNG (bcrypt), the key through DPAPI (crypt32), the TLS of curl through
  # Schannel (secur32, crypt32), sockets (ws2_32, iphlpapi).
  target_link_libraries(krumfelden_abhaengigkeiten INTERFACE
    krumfelden_curl krumfelden_zip krumfelden_re2 krumfelden_zlib Threads::Threads
    ws2_32 crypt32 bcrypt secur32 wldap32 advapi32 iphlpapi)
  add_library(krumfelden_gtest INTERFACE)
  krumfelden_statisch(krumfelden_gtest_main ${deps}/lib/libgtest_main.a)
  krumfelden_statisch(krumfelden_gtest_gtest ${deps}/lib/libgtest.a)
  krumfelden_statisch(krumfelden_gtest_gmock ${deps}/lib/libgmock.a)
  target_link_libraries(krumfelden_gtest INTERFACE krumfelden_gtest_main krumfelden_gtest_gmock
    krumfelden_gtest_gtest)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json 3.11 REQUIRED)
  # Debian ships cpp-httplib as a compiled library; its flags must match the one it was built with.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED)
  find_package(GTest REQUIRED)
  target_link_libraries(krumfelden_abhaengigkeiten INTERFACE
    PkgConfig::CURL PkgConfig::LIBZIP PkgConfig::RE2 fmt::fmt nlohmann_json::nlohmann_json
    PkgConfig::HTTPLIB OpenSSL::Crypto Threads::Threads)
  add_library(krumfelden_gtest INTERFACE)
  target_link_libraries(krumfelden_gtest INTERFACE GTest::gtest_main GTest::gmock)
endif()

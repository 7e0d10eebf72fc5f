# The libraries every unit may use, gathered in one interface target.
add_library(krumfelden_abhaengigkeiten INTERFACE)
find_package(Threads REQUIRED)

if(WIN32)
  # Built from Debian's sources by scripts/windows-abhaengigkeiten.sh into KRUMFELDEN_WINDOWS_DEPS.
  message(FATAL_ERROR "Windows-Abhängigkeiten sind noch nicht eingerichtet")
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

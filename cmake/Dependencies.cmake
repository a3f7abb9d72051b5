# Every dependency comes from a Debian package installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# No version numbers: Debian's version file for SDL2_image is broken.
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
# The reference server's PostgreSQL store.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(korvane_tweeny INTERFACE)
target_include_directories(korvane_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

if(KORVANE_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(KORVANE_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# Libraries from Debian's packages. Every subsystem links the imported targets defined here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

list(APPEND CMAKE_PREFIX_PATH /usr/lib/x86_64-linux-gnu/OGRE/cmake)
find_package(OGRE 1.12 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(X11 REQUIRED)
find_package(GTest)

pkg_check_modules(CEGUI REQUIRED IMPORTED_TARGET CEGUI-0)
pkg_check_modules(CEGUI_OGRE REQUIRED IMPORTED_TARGET CEGUI-0-OGRE)
pkg_check_modules(CEGUI_NULL IMPORTED_TARGET CEGUI-0-NULL)
pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZZIP REQUIRED IMPORTED_TARGET zziplib)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(LBFGS REQUIRED IMPORTED_TARGET liblbfgs)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)

# Documents are laid out by litehtml (its headers include each other without their folder).
find_package(litehtml REQUIRED)
add_library(zemora_litehtml INTERFACE)
target_link_libraries(zemora_litehtml INTERFACE litehtml)
target_include_directories(zemora_litehtml INTERFACE /usr/include/litehtml)

find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
add_library(zemora_freeimage INTERFACE)
target_link_libraries(zemora_freeimage INTERFACE ${FREEIMAGE_LIBRARY})

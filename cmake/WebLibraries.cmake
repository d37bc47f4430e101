# The browser build's zlib, libpng, FreeType, Brotli and WOFF2: static
# libraries made by web/build_libraries.sh from Debian's source packages in
# the build tree (once; their sources stay there), found by the converter's
# find_package and pkg-config calls instead of the machine's own.
set(GLYPHRA_WEB_PREFIX ${CMAKE_BINARY_DIR}/libraries/prefix)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/web/build_libraries.sh ${CMAKE_BINARY_DIR}/libraries
                RESULT_VARIABLE libraries_status)
if(NOT libraries_status EQUAL 0)
  message(FATAL_ERROR "web/build_libraries.sh could not build the converter's libraries for the browser")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${GLYPHRA_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${GLYPHRA_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${GLYPHRA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
# Static libraries carry no list of what they need: the module links them
# all (wasm-ld takes archives in any order).
file(GLOB GLYPHRA_WEB_STATIC_LIBRARIES ${GLYPHRA_WEB_PREFIX}/lib/*.a)

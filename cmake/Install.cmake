# Installing the kit (cmake --install) and packing it for Debian (cpack -G DEB).
#
#   bin/glyphra-convert            the converter, a host program
#   bin/glyphra-<program>          launchers: run <program> in ~/glyphra-fonts,
#                                  which the first start fills with the kit's fonts
#   libexec/glyphra/<program>      the programs of the emulated PC, unchanged
#   share/glyphra/FONTS/           the kit's fonts with their sources and licences
#   share/glyphra/samples/         the source viewer's sample text
#   share/applications/            the editor's desktop entry
include(GNUInstallDirs)

set(GLYPHRA_PROGRAMS editor textfont demo-widths demo-menu demo-chooser demo-browse demo-viewer demo-shapes demo-textmode)
set(GLYPHRA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphra)
set(GLYPHRA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/glyphra)

# The launchers find the programs and the fonts relative to themselves, so
# the installed tree works under any prefix (and from a DESTDIR staging).
file(RELATIVE_PATH GLYPHRA_BIN_TO_PROGRAMS /root/${CMAKE_INSTALL_BINDIR} /root/${GLYPHRA_PROGRAM_DIR})
file(RELATIVE_PATH GLYPHRA_BIN_TO_DATA /root/${CMAKE_INSTALL_BINDIR} /root/${GLYPHRA_DATA_DIR})

if(TARGET glyphra-convert)
  install(TARGETS glyphra-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

foreach(program ${GLYPHRA_PROGRAMS})
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${GLYPHRA_PROGRAM_DIR})
  set(GLYPHRA_LAUNCHED ${program})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/glyphra-launcher.sh.in
                 ${CMAKE_BINARY_DIR}/launchers/glyphra-${program} @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/glyphra-${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/FONTS/ DESTINATION ${GLYPHRA_DATA_DIR}/FONTS)
file(GLOB GLYPHRA_SAMPLES ${CMAKE_SOURCE_DIR}/demos/*.Bas)
install(FILES ${GLYPHRA_SAMPLES} DESTINATION ${GLYPHRA_DATA_DIR}/samples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/glyphra-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(doc README.md docs/convert.md)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${doc})
    install(FILES ${CMAKE_SOURCE_DIR}/${doc} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphra)
  endif()
endforeach()

# The Debian package: everything above under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-era bitmap font kit: editor, demos, font converter")
set(CPACK_PACKAGE_DESCRIPTION "A mouse-driven bitmap font editor, a text-mode font loader and seven\ndemonstration programs on a small emulated PC, and glyphra-convert, which\nconverts fonts between the kit's FNT, GL1 and GL2 files, Linux console\nfonts (PSF), X11 fonts (BDF) and PNG glyph sheets.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Glyphra developers <glyphra@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# Installing the kit (cmake --install) and packing it for Debian (cpack -G DEB).
#
#   bin/glyphra-convert            the converter, a host program
#   bin/glyphra-<program>          launchers: run <program> in ~/glyphra/FONTS (the
#                                  editor) or ~/glyphra/demos (the others), which
#                                  the first start fills with the kit's fonts
#   libexec/glyphra/<program>      the programs of the emulated PC, unchanged
#   share/glyphra/FONTS/           the kit's fonts with their sources and licences
#   share/glyphra/samples/         the source viewer's sample text
#   share/applications/, icons/    the editor's desktop entry and its icons
#   share/metainfo/                the editor's AppStream entry
#   share/doc/glyphra/             README and its documents, copyright, changelog
#   share/man/man1/                a page for each command
include(GNUInstallDirs)

set(GLYPHRA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphra)
set(GLYPHRA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/glyphra)

# The launchers find the programs and the fonts relative to themselves, so
# the installed tree works under any prefix (and from a DESTDIR staging);
# a folder given as an absolute path is named as such.
function(glyphra_launcher_path var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH relative /${CMAKE_INSTALL_BINDIR} /${dir})
    set(${var} "$here/${relative}" PARENT_SCOPE)
  endif()
endfunction()

install(TARGETS glyphra-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

glyphra_launcher_path(GLYPHRA_DATA_PATH ${GLYPHRA_DATA_DIR})
foreach(program ${GLYPHRA_PROGRAMS})
  install(TARGETS ${program} RUNTIME DESTINATION ${GLYPHRA_PROGRAM_DIR})
  set(GLYPHRA_LAUNCHED ${program})
  glyphra_launcher_path(GLYPHRA_PROGRAM_PATH ${GLYPHRA_PROGRAM_DIR}/${program})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/glyphra-launcher.sh.in
                 ${CMAKE_BINARY_DIR}/launchers/glyphra-${program} @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/glyphra-${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/FONTS/ DESTINATION ${GLYPHRA_DATA_DIR}/FONTS)
file(GLOB GLYPHRA_SAMPLES ${CMAKE_SOURCE_DIR}/demos/*.Bas)
install(FILES ${GLYPHRA_SAMPLES} DESTINATION ${GLYPHRA_DATA_DIR}/samples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/glyphra-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/glyphra-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The icon as PNG in the hicolor sizes, made from the SVG by tools/make_icons.sh.
file(GLOB GLYPHRA_ICONS ${CMAKE_SOURCE_DIR}/packaging/icons/*x*.png)
foreach(icon ${GLYPHRA_ICONS})
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME glyphra-editor.png)
endforeach()
# The editor for software centres (AppStream).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.glyphra.editor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documents: the README with the pages and pictures it links to, the
# copyright of everything shipped (the OFL's text taken from FONTS/) and the
# changelog, the last two as Debian places them.
set(GLYPHRA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/glyphra)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${GLYPHRA_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${GLYPHRA_DOC_DIR}/docs
        PATTERN "*.script" EXCLUDE PATTERN "*.convert" EXCLUDE)  # the pictures' inputs
# The OFL's text as a copyright file's paragraph: every line indented by
# one blank, an empty line as " .".
file(READ ${CMAKE_SOURCE_DIR}/FONTS/OFL-Terminus.txt GLYPHRA_OFL_TEXT)
string(REGEX REPLACE "\n+$" "" GLYPHRA_OFL_TEXT "${GLYPHRA_OFL_TEXT}")
string(REPLACE "\n" "\n " GLYPHRA_OFL_TEXT " ${GLYPHRA_OFL_TEXT}")
string(REGEX REPLACE "\n \n" "\n .\n" GLYPHRA_OFL_TEXT "${GLYPHRA_OFL_TEXT}")
string(REGEX REPLACE "\n \n" "\n .\n" GLYPHRA_OFL_TEXT "${GLYPHRA_OFL_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${GLYPHRA_DOC_DIR})

# Man pages: one template for the programs of the PC, filled from
# packaging/man/<program>.cmake, and the converter's own; packed as Debian
# wants them (gzip -9, no name or time inside).
string(TIMESTAMP MAN_DATE "%Y-%m-%d" UTC)
set(GLYPHRA_PACKED)
function(glyphra_packed source packed)
  string(REGEX REPLACE "[.]gz$" "" unpacked ${packed})
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${unpacked}
    COMMAND gzip -9nf ${unpacked}
    DEPENDS ${source} VERBATIM)
  set(GLYPHRA_PACKED ${GLYPHRA_PACKED} ${packed} PARENT_SCOPE)
endfunction()
foreach(program ${GLYPHRA_PROGRAMS})
  set(MAN_EXIT_ONE "")  # what else ends the program with 1, where something does
  include(${CMAKE_SOURCE_DIR}/packaging/man/${program}.cmake)
  set(MAN_PROGRAM ${program})
  # Every other page of the kit, never the page itself.
  set(MAN_SEE_ALSO "")
  foreach(other ${GLYPHRA_PROGRAMS} convert)
    if(NOT other STREQUAL program)
      string(APPEND MAN_SEE_ALSO ".BR \\%glyphra-${other} (1),\n")
    endif()
  endforeach()
  string(TOUPPER ${program} MAN_UPPER)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/glyphra-program.1.in
                 ${CMAKE_BINARY_DIR}/packaging/man-pages/glyphra-${program}.1 @ONLY)
  glyphra_packed(${CMAKE_BINARY_DIR}/packaging/man-pages/glyphra-${program}.1
                 ${CMAKE_BINARY_DIR}/packaging/man/glyphra-${program}.1.gz)
endforeach()
# The converter's page is its --help, set into a frame when it is built.
add_executable(glyphra_help_to_man ${CMAKE_SOURCE_DIR}/packaging/man/help_to_man.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/man-pages/glyphra-convert.1
  COMMAND glyphra_help_to_man $<TARGET_FILE:glyphra-convert> ${CMAKE_SOURCE_DIR}/packaging/man/glyphra-convert.1.in
          ${CMAKE_BINARY_DIR}/packaging/man-pages/glyphra-convert.1 ${MAN_DATE} ${PROJECT_VERSION}
  DEPENDS glyphra_help_to_man glyphra-convert ${CMAKE_SOURCE_DIR}/packaging/man/glyphra-convert.1.in VERBATIM)
glyphra_packed(${CMAKE_BINARY_DIR}/packaging/man-pages/glyphra-convert.1
               ${CMAKE_BINARY_DIR}/packaging/man/glyphra-convert.1.gz)
glyphra_packed(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(glyphra_packed_docs ALL DEPENDS ${GLYPHRA_PACKED})
list(FILTER GLYPHRA_PACKED INCLUDE REGEX "[.]1[.]gz$")
install(FILES ${GLYPHRA_PACKED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${GLYPHRA_DOC_DIR})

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

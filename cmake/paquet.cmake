# What is installed beside the program, and the Debian package of it all:
#   1. the manual page vorlane(6), written when building from its template
#      (data/vorlane.6.in) with the usage and the controls of the program;
#   2. the software centre's metainfo (data/vorlane.metainfo.xml.in);
#   3. the package's documents: the licence as a Debian copyright file, and
#      the changelog;
#   4. the package: `cpack -G DEB` in the build folder gives
#      vorlane_<version>_<arch>.deb, its dependencies computed by
#      dpkg-shlibdeps from the program's shared libraries.
# Included by CMakeLists.txt, after src/ (the page's generator is built there).

# Who publishes the package, and where the README's screenshot is served
# from. The project has no mail address or web site of its own: by default
# both name the reserved domain .invalid, which no host will ever answer to;
# a publisher gives real ones here.
set(VORLANE_MAINTENEUR "The Vorlane developers <vorlane@vorlane.invalid>"
  CACHE STRING "The Debian package's maintainer, Name <address>")
set(VORLANE_URL_CAPTURES "https://vorlane.invalid"
  CACHE STRING "Web address of the folder serving docs/capture.png, for the metainfo")

find_program(VORLANE_GZIP gzip)
if(NOT VORLANE_GZIP)
  message(FATAL_ERROR "gzip is required to compress the manual page and the changelog")
endif()
set(VORLANE_GENERE ${CMAKE_BINARY_DIR}/genere)
set(VORLANE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vorlane)

# 1. The manual page, compressed as Debian wants it (gzip -9, no name or
#    date inside). The generator runs without the leak checker of a
#    sanitized build: it is a build tool, not the program.
set(VORLANE_PAGE ${VORLANE_GENERE}/vorlane.6)
add_custom_command(OUTPUT ${VORLANE_PAGE} ${VORLANE_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:vorlane_page_manuel> ${CMAKE_SOURCE_DIR}/data/vorlane.6.in ${VORLANE_PAGE}
          ${PROJECT_VERSION} ${VORLANE_DATE_VERSION}
  COMMAND ${VORLANE_GZIP} -9nkf ${VORLANE_PAGE}
  DEPENDS vorlane_page_manuel ${CMAKE_SOURCE_DIR}/data/vorlane.6.in
  COMMENT "Page de manuel vorlane(6)"
  VERBATIM)
add_custom_target(page_manuel ALL DEPENDS ${VORLANE_PAGE}.gz)
install(FILES ${VORLANE_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# 2. The metainfo.
configure_file(${CMAKE_SOURCE_DIR}/data/vorlane.metainfo.xml.in
  ${VORLANE_GENERE}/${VORLANE_ID}.metainfo.xml @ONLY)
install(FILES ${VORLANE_GENERE}/${VORLANE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# 3. The copyright file in Debian's machine-readable format, from LICENSE:
#    its copyright line, then its text (the MIT licence, "Expat" for Debian)
#    as the licence's body, each line indented and a blank line written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n+(Permission [^\n]+.*)$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the licence's text")
endif()
set(VORLANE_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" texte)
string(REGEX REPLACE "\n\n" "\n.\n" texte "${texte}")
string(REPLACE "\n" "\n " texte "${texte}")
file(CONFIGURE OUTPUT ${VORLANE_GENERE}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Vorlane

Files: *
Copyright: ${VORLANE_COPYRIGHT}
License: Expat
 ${texte}
")

#    The changelog: one entry, for this version, dated the day it was
#    released (RFC 5322 form: the weekday by Zeller's congruence).
function(vorlane_date_rfc sortie date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-0*([1-9][0-9]?)-0*([1-9][0-9]?)$")
    message(FATAL_ERROR "VORLANE_DATE_VERSION is not a date YYYY-MM-DD: ${date}")
  endif()
  set(a ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  set(j ${CMAKE_MATCH_3})
  set(mois Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR im "${m} - 1")
  list(GET mois ${im} nom_mois)
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR a "${a} - 1")
  endif()
  math(EXPR h "(${j} + (13 * (${m} + 1)) / 5 + ${a} % 100 + (${a} % 100) / 4 + (${a} / 100) / 4 + 5 * (${a} / 100)) % 7")
  set(jours Sat Sun Mon Tue Wed Thu Fri)
  list(GET jours ${h} nom_jour)
  if(j LESS 10)
    set(j "0${j}")
  endif()
  set(${sortie} "${nom_jour}, ${j} ${nom_mois} ${CMAKE_MATCH_1} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
vorlane_date_rfc(VORLANE_DATE_RFC ${VORLANE_DATE_VERSION})
file(CONFIGURE OUTPUT ${VORLANE_GENERE}/changelog CONTENT
"vorlane (${PROJECT_VERSION}) unstable; urgency=medium

  * Version ${PROJECT_VERSION}: the first release, and the first Debian package.

 -- ${VORLANE_MAINTENEUR}  ${VORLANE_DATE_RFC}
")
add_custom_command(OUTPUT ${VORLANE_GENERE}/changelog.gz
  COMMAND ${VORLANE_GZIP} -9nkf ${VORLANE_GENERE}/changelog
  DEPENDS ${VORLANE_GENERE}/changelog
  VERBATIM)
add_custom_target(changelog_paquet ALL DEPENDS ${VORLANE_GENERE}/changelog.gz)
install(FILES ${VORLANE_GENERE}/copyright ${VORLANE_GENERE}/changelog.gz DESTINATION ${VORLANE_DOCDIR})

# 4. The Debian package. Its install step runs with DESTDIR set and the
#    prefix /usr, so that the desktop entry names /usr/bin/vorlane.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small first-person 3D world to walk through and shoot in")
set(CPACK_PACKAGE_DESCRIPTION
"Vorlane is a small first-person 3D program. You walk through a world of
textured objects, look around with the mouse, jump, crouch, and charge and
fire a weapon whose shot makes the objects it hits sink into the ground and
vanish. A side panel shows a minimap seen from above, the walking speed, the
weapon's charge and the frame rate.

A world is a folder of plain files: a text map, meshes in a subset of the
Wavefront OBJ format, PNG pictures and material libraries (.mtl) as modelling
tools export them. Vorlane reads it again when its files
change, checks it without a display (vorlane --verifier) and edits it in
place. A sample world is included. The interface and the log are in French.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLANE_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the shared libraries the program links, each
# with its package: libc6, Qt, GLU, meshoptimizer's libmeshoptimizer2d ...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# And Qt's French translations, which give Qt's own buttons and dialogs
# their French texts.
if(VORLANE_QT EQUAL 6)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qttranslations5-l10n")
endif()
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

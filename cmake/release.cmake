# Install rules and the package. The door's distribution files go to one folder,
# <libexecdir>/tavdor, exactly as setup's installer copies them (setup takes them from the
# folder it runs from); tavdor-setup starts that setup. Man pages, the guides and example
# systemd units go where Debian looks for them.
#   cmake --build build && (cd build && cpack -G DEB)   # or -G TGZ
include(GNUInstallDirs)

set(TAVDOR_DIST_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tavdor)
# tavdor-setup finds the folder from its own place, wherever the tree is installed or unpacked.
file(RELATIVE_PATH TAVDOR_DIST_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${TAVDOR_DIST_DIR})
# The folder as the package installs it, for the man page.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(TAVDOR_DIST_PATH ${CPACK_PACKAGING_INSTALL_PREFIX}/${TAVDOR_DIST_DIR})

install(TARGETS TAVDOR setup RUNTIME DESTINATION ${TAVDOR_DIST_DIR})
# The league program beside them: a league's cron line runs it in the door's folder.
install(TARGETS TAVLEAG RUNTIME DESTINATION ${TAVDOR_DIST_DIR})
install(FILES ${CMAKE_BINARY_DIR}/dist/ANSI.EMU ${CMAKE_BINARY_DIR}/dist/TAVDOR.CFG
              ${CMAKE_SOURCE_DIR}/docs/TAVDOR.DOC ${CMAKE_SOURCE_DIR}/docs/TAVCFG.DOC
        DESTINATION ${TAVDOR_DIST_DIR})

configure_file(${CMAKE_SOURCE_DIR}/packaging/tavdor-setup.in
               ${CMAKE_BINARY_DIR}/packaging/tavdor-setup @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tavdor-setup DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages, compressed as Debian keeps them.
set(VERSION ${PROJECT_VERSION})
foreach(page tavdor.6 tavdor-setup.6)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/packaging/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/packaging/${page}
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page} VERBATIM)
  list(APPEND man_pages ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog
                           > ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(release_files ALL DEPENDS ${man_pages} ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(TAVDOR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavdor)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/running-from-a-bbs.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${TAVDOR_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tavdor.socket ${CMAKE_SOURCE_DIR}/packaging/tavdor@.service
              ${CMAKE_SOURCE_DIR}/docs/TAVLEAG.SMP
        DESTINATION ${TAVDOR_DOC_DIR}/examples)

set(CPACK_PACKAGE_NAME tavdor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TAVDOR developers")
set(CPACK_PACKAGE_CONTACT "TAVDOR maintainers <maintainers@users.noreply.c-seed-d194e4cb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "backgammon and acey-deucey door game for Linux BBSes")
set(CPACK_PACKAGE_DESCRIPTION
    "TAVDOR is a door game: a BBS starts it for a caller, who plays backgammon or\n"
    "acey-deucey against the computer or the sysop. It keeps a list of champions,\n"
    "a log of calls, and lets the sysop watch a node from another terminal.\n"
    "tavdor-setup installs and upgrades a door folder and edits its configuration.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME tavdor-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# A sysop's tool for a BBS rather than a game on the desktop: its command is in /usr/bin, on
# root's PATH too (Debian's "games" section would put it in /usr/games, which root's lacks).
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: the libraries the programs link, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.invalid/tavdor")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

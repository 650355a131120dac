# What `cmake --install` (and so the Debian package) puts under the prefix: the saver in the
# desktop's hack folder with a link to it in bin/, the two tools, a manual page for each, the
# saver's entry for XScreenSaver's settings and its theme for MATE's saver; nothing of the tests
# or the benchmarks.
include(GNUInstallDirs)

# A string, so that a relative folder given on the command line stays relative to the prefix.
set(QEL_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
    CACHE STRING "Where the screen-saver daemons look for their hacks (relative: under the prefix)")

install(TARGETS fireworks DESTINATION ${QEL_HACK_DIR})
install(TARGETS fireworks-capture sprite-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES share/man/man6/fireworks.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES share/man/man1/fireworks-capture.1 share/man/man1/sprite-demo.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES share/xscreensaver/config/fireworks.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# Paths are taken under the prefix of the install itself (`--prefix` may name another one than
# the build's), so the link and the theme's command are worked out when installing.
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(hack [[${QEL_HACK_DIR}]])
  if(NOT IS_ABSOLUTE \"\${hack}\")
    set(hack \"\${prefix}/\${hack}\")
  endif()
  set(bin \"\${prefix}/${CMAKE_INSTALL_BINDIR}\")
  set(themes \"\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/screensavers\")
  file(RELATIVE_PATH target \"\${bin}\" \"\${hack}/fireworks\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${bin}/fireworks -> \${target}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${bin}\")
  file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${bin}/fireworks\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/fireworks\")
  set(QEL_HACK \"\${hack}/fireworks\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${themes}/fireworks.desktop\")
  configure_file([[${PROJECT_SOURCE_DIR}/share/applications/screensavers/fireworks.desktop.in]]
                 \"\$ENV{DESTDIR}\${themes}/fireworks.desktop\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${themes}/fireworks.desktop\")
")

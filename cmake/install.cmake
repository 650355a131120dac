# What `cmake --install` puts under the prefix: the three programs, a manual page for each and
# the saver's entry for XScreenSaver's settings; nothing of the tests or the benchmarks.
include(GNUInstallDirs)

install(TARGETS fireworks fireworks-capture sprite-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES share/man/man6/fireworks.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES share/man/man1/fireworks-capture.1 share/man/man1/sprite-demo.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES share/xscreensaver/config/fireworks.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

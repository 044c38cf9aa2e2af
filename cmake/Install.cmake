# What `cmake --install build --prefix P` and the packages put where:
#   P/bin                   quorvel, quorvel-plot (beside it, where quorvel looks), quorvel-gui
#   P/lib/quorvel           the parallel module (the programs look in ../lib/quorvel)
#   P/share/quorvel         DOMAINS/, PROBLEMS/, CASEBASES/, HELP/: the examples, which
#                           the workbench copies into the user's data folder
#   P/share/applications    the menu entry; P/share/icons its icon
#   P/share/man/man1        quorvel(1), quorvel-gui(1)
#   P/share/bash-completion the completion of quorvel's subcommands and options
include(GNUInstallDirs)

# Installing builds nothing: build the programs first (scripts/build.sh programs),
# so that an installation or a package does not wait for the tests to build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvel-plot)
  install(TARGETS quorvel-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET quorvel-gui)
  install(TARGETS quorvel-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# lib/quorvel, not the multiarch library folder: a private module, found relative to
# the programs.
install(TARGETS quorvel_tbb LIBRARY DESTINATION lib/quorvel)

# The working folders as the build lays them out beside the programs, laid out once
# more in a folder of their own, so that nothing a test or a user saved in the build
# folder's copies is installed.
quorvel_working_dirs(${CMAKE_BINARY_DIR}/share-quorvel)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share-quorvel/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel)

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${pkg}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/quorvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg}/man/quorvel.1 ${pkg}/man/quorvel-gui.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg}/quorvel.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME quorvel)

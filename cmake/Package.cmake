# The Debian package (quorvel_<version>_<arch>.deb, installing to /usr) and a
# tarball of the same files (quorvel-<version>-Linux.tar.gz, relative to its top):
# scripts/package.sh.
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for case-based planning over PDDL")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quorvel plans over PDDL (STRIPS with typing) with a forward heuristic planner, keeps "
  "solved problems as cases, measures and reduces case bases, seeds them from random "
  "problems and plans from them. It comes as a Qt desktop workbench (quorvel-gui) and a "
  "command line (quorvel), with example domains, problems and case bases.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvel developers <quorvel@invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (Qt, oneTBB, the C runtime) are found by dpkg-shlibdeps; Qt's
# platform plugins are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db, bash-completion")
set(CPACK_ARCHIVE_FILE_NAME "quorvel-${PROJECT_VERSION}-Linux")
include(CPack)

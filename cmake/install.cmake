# Installing KOV like any other command: the program, its manual page, the
# help file and samples in the data directory, a user's README, the
# copyright and the changelog with the docs. `make install PREFIX=...
# DESTDIR=...` and `make package` (a Debian package built by CPack) both go
# through these rules.
include(GNUInstallDirs)

set(KOV_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/kov)


# The program that is installed: kov's own sources and definitions, but the
# system's libraries (and the C++ runtime) linked shared, so that their
# security updates reach it; build/installed/kov. The local build keeps its
# static archives for a quicker start.
get_target_property(KOV_PROGRAM_SOURCES kov SOURCES)
get_target_property(KOV_PROGRAM_DEFINITIONS kov COMPILE_DEFINITIONS)
list(FILTER KOV_PROGRAM_DEFINITIONS EXCLUDE REGEX "^KOV_DATA_DIR=")
get_target_property(KOV_PROGRAM_LIBRARIES kov LINK_LIBRARIES)
add_executable(kov_installed ${KOV_PROGRAM_SOURCES})
# Where the installed program looks for KOV.HLP when the current directory
# has none; a relocated tree is found beside the executable instead. Only
# this program knows the prefix, so changing it never rebuilds `kov`.
target_compile_definitions(kov_installed PRIVATE ${KOV_PROGRAM_DEFINITIONS}
                                                 KOV_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/kov")
target_link_libraries(kov_installed PRIVATE ${KOV_PROGRAM_LIBRARIES})
# Relocations resolved and made read-only at start, as Debian's own builds do.
target_link_options(kov_installed PRIVATE -Wl,-O1 -Wl,--gc-sections -Wl,-z,relro -Wl,-z,now)
set_target_properties(kov_installed PROPERTIES OUTPUT_NAME kov KOV_SHARED_SYSTEM_LIBRARIES ON
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installed)
# Installed stripped; its debugging information stays apart, beside it in
# build/installed/kov.debug, named in the program by a debug link (gdb finds
# it there, or in /usr/lib/debug/usr/bin/ once copied).
add_custom_command(TARGET kov_installed POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:kov_installed> $<TARGET_FILE:kov_installed>.debug
  COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note $<TARGET_FILE:kov_installed>
  COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=kov.debug $<TARGET_FILE:kov_installed>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/installed
  VERBATIM)

# The manual page and the changelog are installed compressed, as gzip -9n
# makes them (no name or time inside, so every build gives the same bytes).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(KOV_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
file(MAKE_DIRECTORY ${KOV_COMPRESSED})
foreach(doc kov.1 changelog)
  add_custom_command(OUTPUT ${KOV_COMPRESSED}/${doc}.gz
                     COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/doc/${doc} > ${KOV_COMPRESSED}/${doc}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/doc/${doc} VERBATIM)
endforeach()
add_custom_target(kov_compressed_docs ALL DEPENDS ${KOV_COMPRESSED}/kov.1.gz ${KOV_COMPRESSED}/changelog.gz)

# Before anything is copied: which of the folders the install writes into
# (and the folders above them) it is about to make, so that the uninstall
# can take those away again once they are empty, and no folder that was
# there before. Kept in install_directories.txt beside install_manifest.txt,
# DESTDIR included (CPack's install lists its own scratch folders, which the
# uninstall passes over once they are gone); a second install adds to it.
install(CODE "set(kovInstallDirectories ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${KOV_DATA_SUBDIR}/samples ${CMAKE_INSTALL_DOCDIR})
              set(kovDirectoryRecord \"${CMAKE_BINARY_DIR}/install_directories.txt\")")
install(CODE [[
  set(made "")
  if(EXISTS "${kovDirectoryRecord}")
    file(STRINGS "${kovDirectoryRecord}" made)
  endif()
  foreach(dir IN LISTS kovInstallDirectories)
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
    while(NOT path STREQUAL "/" AND NOT path STREQUAL "" AND NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
      get_filename_component(real "$ENV{DESTDIR}${path}" ABSOLUTE)  # a DESTDIR may be relative
      list(APPEND made "${real}")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(JOIN made "\n" text)
  file(WRITE "${kovDirectoryRecord}" "${text}\n")
]])
install(TARGETS kov_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KOV_COMPRESSED}/kov.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/samples/KOV.HLP DESTINATION ${KOV_DATA_SUBDIR})
file(GLOB KOV_SAMPLE_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.DAT ${CMAKE_SOURCE_DIR}/samples/*.RAW)
install(FILES ${KOV_SAMPLE_DATA} DESTINATION ${KOV_DATA_SUBDIR}/samples)
# The user's README (how to start, where the samples are), not the
# developers' notes of the repository's README.md.
install(FILES ${CMAKE_SOURCE_DIR}/doc/README ${CMAKE_SOURCE_DIR}/doc/copyright ${KOV_COMPRESSED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make uninstall`: removes what the last install wrote, as listed in its
# install_manifest.txt (DESTDIR included, so a staged install goes too).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Removing the installed files of kov")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kov)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KOV maintainers <kov@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven statistics package for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION "KOV holds one data set of up to 10 variables, 200 subjects and 10 groups,\nand gives means, standard deviations, correlations, multiple regression,\nt-tests, analysis of variance, a regression plot and a frequencies plot\nin an 80x25 text screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kov_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from the libraries kov links
# Directories as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

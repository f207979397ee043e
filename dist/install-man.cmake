# Installs the man pages with the installed data directory written in,
# worked out from the prefix the installation really uses (a package
# builder or `--prefix` may change it after the build was configured).
# Set by the install rules: ZQ_MAN_SOURCE_DIR, ZQ_MAN_BUILD_DIR,
# ZQ_MAN_PAGES, ZQ_DATADIR, ZQ_MANDIR.
foreach(dir_var ZQ_DATADIR ZQ_MANDIR)
  if(NOT IS_ABSOLUTE "${${dir_var}}")
    set(${dir_var} "${CMAKE_INSTALL_PREFIX}/${${dir_var}}")
  endif()
endforeach()
set(ZQ_FULL_DATADIR "${ZQ_DATADIR}/zembaqix")
foreach(page ${ZQ_MAN_PAGES})
  string(REGEX MATCH "[0-9]$" section "${page}")
  configure_file("${ZQ_MAN_SOURCE_DIR}/${page}" "${ZQ_MAN_BUILD_DIR}/${page}"
                 @ONLY)
  file(INSTALL "${ZQ_MAN_BUILD_DIR}/${page}"
       DESTINATION "${ZQ_MANDIR}/man${section}")
endforeach()

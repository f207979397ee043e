# Installs the man pages and the changelog, compressed as Debian keeps them
# (gzip -9, no name or time stamp inside). The man pages get the installed
# data directory written in, worked out from the prefix the installation
# really uses (a package builder or `--prefix` may change it after the build
# was configured). Set by the install rules: ZQ_MAN_SOURCE_DIR,
# ZQ_MAN_BUILD_DIR, ZQ_MAN_PAGES, ZQ_GAMEDATADIR, ZQ_MANDIR, ZQ_CHANGELOG,
# ZQ_DOCDIR.
foreach(dir_var ZQ_GAMEDATADIR ZQ_MANDIR ZQ_DOCDIR)
  if(NOT IS_ABSOLUTE "${${dir_var}}")
    set(${dir_var} "${CMAKE_INSTALL_PREFIX}/${${dir_var}}")
  endif()
endforeach()
set(ZQ_FULL_DATADIR "${ZQ_GAMEDATADIR}")
# Each installation (a test's, the package's) works in a folder of its own,
# so two at once do not write the same files.
string(MD5 installation "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(ZQ_MAN_BUILD_DIR "${ZQ_MAN_BUILD_DIR}/${installation}")

# Installs `file` compressed into `destination`.
function(zq_install_compressed file destination)
  get_filename_component(name "${file}" NAME)
  set(compressed "${ZQ_MAN_BUILD_DIR}/${name}.gz")
  execute_process(COMMAND gzip -9nc "${file}" OUTPUT_FILE "${compressed}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
  file(INSTALL "${compressed}" DESTINATION "${destination}")
endfunction()

foreach(page ${ZQ_MAN_PAGES})
  string(REGEX MATCH "[0-9]$" section "${page}")
  configure_file("${ZQ_MAN_SOURCE_DIR}/${page}" "${ZQ_MAN_BUILD_DIR}/${page}"
                 @ONLY)
  zq_install_compressed("${ZQ_MAN_BUILD_DIR}/${page}" "${ZQ_MANDIR}/man${section}")
endforeach()
zq_install_compressed("${ZQ_CHANGELOG}" "${ZQ_DOCDIR}")

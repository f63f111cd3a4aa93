# The release: a 1.44 MB floppy image QM<version>.IMG and QM<version>.ZIP with
# the same files (the real DOS programs, the Windows files when the real build
# makes them, the data files, README.TXT and INSTALL.EXE) in build/.../dist,
# and the host tools as a Debian package (cpack -G DEB). Included at the end
# of the top-level CMakeLists.txt, once every target exists.

# QM0.1.0 has no 8.3 name; the digits alone have: QM010.IMG, QM010.ZIP.
string(REPLACE "." "" QM_VERSION_SHORT ${PROJECT_VERSION})
set(QM_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(QM_DIST_IMAGE ${QM_DIST_DIR}/QM${QM_VERSION_SHORT}.IMG)
set(QM_DIST_ZIP ${QM_DIST_DIR}/QM${QM_VERSION_SHORT}.ZIP)
set(QM_DIST_README ${CMAKE_BINARY_DIR}/release/README.TXT)
set(QM_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/data/release/readme.txt ${QM_DIST_README} @ONLY NEWLINE_STYLE CRLF)

if(QM_REALDOS)
  # Every target of the real builds (qm_real*: the DOS programs, and those
  # that come later, QM_DIALO's and the Windows files') comes before packing;
  # what they put into the drive's program folder goes on the disk.
  function(qm_real_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(t ${targets})
      get_property(type TARGET ${t} PROPERTY TYPE)
      if(t MATCHES "^qm_real" AND type STREQUAL "UTILITY" AND NOT t MATCHES "helper")
        list(APPEND found ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
      qm_real_targets(${sub} more)
      list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
  endfunction()
  qm_real_targets(${CMAKE_SOURCE_DIR} QM_REAL_TARGETS)

  get_property(QM_DIST_EXTRA GLOBAL PROPERTY QM_DIST_FILES)  # files a later build adds by name
  add_custom_command(OUTPUT ${QM_DIST_IMAGE} ${QM_DIST_ZIP}
    COMMAND ${CMAKE_COMMAND} -DOUT=${QM_DIST_DIR} -DIMAGE=${QM_DIST_IMAGE} -DZIP=${QM_DIST_ZIP}
            -DPROGRAMS=${QM_REAL_DRIVE}/QM "-DFILES=${QM_REAL_INSTALLER};${QM_DIST_README};${QM_DATA_FILES};${QM_DIST_EXTRA}"
            -DLABEL=QM${QM_VERSION_SHORT} -P ${CMAKE_SOURCE_DIR}/scripts/dist_pack.cmake
    DEPENDS ${QM_REAL_TARGETS} qm_data ${QM_REAL_INSTALLER} ${QM_DIST_README} ${QM_DATA_FILES} ${QM_DIST_EXTRA}
            ${CMAKE_SOURCE_DIR}/scripts/dist_pack.cmake
    COMMENT "Packing the release disk ${QM_DIST_IMAGE} and ${QM_DIST_ZIP}"
    VERBATIM)
  add_custom_target(dist ALL DEPENDS ${QM_DIST_IMAGE} ${QM_DIST_ZIP})
  add_dependencies(dist ${QM_REAL_TARGETS})

  # The image and the ZIP hold what was built; the disk installs in DOSBox.
  add_test(NAME release_contents
           COMMAND ${CMAKE_SOURCE_DIR}/tests/release/contents.sh ${QM_DIST_IMAGE} ${QM_DIST_ZIP} ${QM_REAL_DRIVE}/QM
                   ${QM_REAL_INSTALLER} ${QM_DIST_README} ${QM_DATA_FILES} ${QM_DIST_EXTRA})
  add_test(NAME realdos_release_install
           COMMAND ${CMAKE_SOURCE_DIR}/tests/release/install_dosbox.sh $<TARGET_FILE:qmdosbox> $<TARGET_FILE:qmpc>
                   $<TARGET_FILE:qmfile> ${QM_DIST_IMAGE} ${CMAKE_BINARY_DIR}/tests/release/install)
  set_tests_properties(realdos_release_install PROPERTIES TIMEOUT 300 LABELS realdos)
endif()

# cpack -G DEB: qmpc and qmfile with their manual pages and data files.
# cpack builds only what it packs, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillomark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillomark developers <quillomark@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard access control for DOS PCs, on a virtual PC")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "qmpc runs the Quillomark keyboard access-control and customising system
on a virtual DOS PC in the terminal, with the system installed in C:\\QM.
qmfile makes and reads the system's data files (texts, users, code table).")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quillomark_<version>-1_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${QM_DIST_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/scripts/deb_man.cmake)
include(CPack)

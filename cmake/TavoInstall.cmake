# Install layout and the Debian packages.
#
#   /usr/lib/tavo-p7315ex/      the program folder: WKB8RSZ, toolbox-cli, statushost and the libraries they load
#                               from beside themselves (libQVSNMP.so, libWKP8RSZ.so, libQVSRM.so, the message
#                               library), the chart files in "CHARTFILE", "Help" as a link into
#                               /usr/share/tavo-p7315ex
#   /usr/bin/                   links to the three programs; printersim (package tavo-p7315ex-simulator)
#   /usr/share/tavo-p7315ex/    Tool Box help, status window help, troubleshooting pages, user's guide,
#                               telephone list
#   /etc/tavo/HKLM.ini          the machine hive's defaults (a conffile)
#
# `cmake --build --preset default --target package` (or the preset "package") writes both .deb files.

# A Debian system's layout: programs under /usr, the machine hive under /etc.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
include(GNUInstallDirs)

set(TAVO_PACKAGE tavo-p7315ex)
# The chart files' install rule (toolbox/res/charts) puts them into this folder too.
set(TAVO_PROGRAM_DIR ${TAVO_TOOLBOX_INSTALL_DIR})
set(TAVO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${TAVO_PACKAGE})
set(TAVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc)
set(TAVO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
# Absolute paths as the installed programs see them (the registry defaults name them).
set(TAVO_INSTALLED_PROGRAM_DIR ${CMAKE_INSTALL_PREFIX}/${TAVO_PROGRAM_DIR})
set(TAVO_INSTALLED_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${TAVO_DATA_DIR})

# Programs and libraries of the program folder find each other there.
set(tavo_program_folder_targets WKB8RSZ toolbox-cli statushost ordering-standin QVSNMP WKP8RSZ QVSRM
    TavoWindowMessages)
set_target_properties(${tavo_program_folder_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${tavo_program_folder_targets}
    RUNTIME DESTINATION ${TAVO_PROGRAM_DIR} COMPONENT toolbox
    LIBRARY DESTINATION ${TAVO_PROGRAM_DIR} COMPONENT toolbox NAMELINK_SKIP)
# Relative links, so the tree can be installed under any prefix or DESTDIR.
function(tavo_install_link target linkFolder linkName)
    file(RELATIVE_PATH relative /${linkFolder} /${target})
    install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${linkFolder}\")
        file(CREATE_LINK ${relative} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${linkFolder}/${linkName}\" SYMBOLIC)"
        COMPONENT toolbox)
endfunction()
foreach(program WKB8RSZ toolbox-cli statushost)
    tavo_install_link(${TAVO_PROGRAM_DIR}/${program} ${CMAKE_INSTALL_BINDIR} ${program})
endforeach()
tavo_install_link(${TAVO_DATA_DIR}/Help ${TAVO_PROGRAM_DIR} Help)

# Documents that ship beside the programs.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/toolbox/res/help/ DESTINATION ${TAVO_DATA_DIR}/Help COMPONENT toolbox
    FILES_MATCHING PATTERN "*.html" PATTERN "*.css")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/statuswindow/res/help/ DESTINATION ${TAVO_DATA_DIR}/status-help
    COMPONENT toolbox FILES_MATCHING PATTERN "*.html" PATTERN "*.INI" PATTERN "*.xml")

# The machine hive's defaults.
configure_file(${TAVO_PACKAGING_DIR}/registry/HKLM.ini.in ${CMAKE_BINARY_DIR}/packaging/HKLM.ini @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/HKLM.ini DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/tavo
    COMPONENT toolbox)

# Desktop integration.
set(TAVO_TOOLBOX_ID com.tavo.P7315exToolBox)
set(TAVO_STATUS_ID com.tavo.P7315exStatus)
install(FILES ${TAVO_PACKAGING_DIR}/desktop/${TAVO_TOOLBOX_ID}.desktop
    ${TAVO_PACKAGING_DIR}/desktop/${TAVO_STATUS_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT toolbox)
install(FILES ${TAVO_PACKAGING_DIR}/desktop/${TAVO_STATUS_ID}-autostart.desktop
    DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart RENAME ${TAVO_STATUS_ID}.desktop COMPONENT toolbox)
install(FILES ${TAVO_PACKAGING_DIR}/icons/${TAVO_TOOLBOX_ID}.svg ${TAVO_PACKAGING_DIR}/icons/${TAVO_STATUS_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT toolbox)
install(FILES ${TAVO_PACKAGING_DIR}/appstream/${TAVO_TOOLBOX_ID}.metainfo.xml
    ${TAVO_PACKAGING_DIR}/appstream/${TAVO_STATUS_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT toolbox)

# Manual pages: scdoc sources, compressed as Debian wants them.
find_program(TAVO_SCDOC scdoc)
find_program(TAVO_GZIP gzip REQUIRED)
set(tavo_man_pages WKB8RSZ.1 toolbox-cli.1 statushost.1 printersim.1)
set(tavo_man_outputs)
foreach(page IN LISTS tavo_man_pages)
    set(source ${TAVO_PACKAGING_DIR}/man/${page}.scd)
    set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
    if(TAVO_SCDOC)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND sh -c "'${TAVO_SCDOC}' < '${source}' | '${TAVO_GZIP}' -9n > '${output}'"
            DEPENDS ${source} VERBATIM COMMENT "Manual page ${page}")
        list(APPEND tavo_man_outputs ${output})
    endif()
endforeach()
if(TAVO_SCDOC)
    add_custom_target(man-pages ALL DEPENDS ${tavo_man_outputs})
    install(FILES ${CMAKE_BINARY_DIR}/man/WKB8RSZ.1.gz ${CMAKE_BINARY_DIR}/man/toolbox-cli.1.gz
        ${CMAKE_BINARY_DIR}/man/statushost.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT toolbox)
    install(FILES ${CMAKE_BINARY_DIR}/man/printersim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT simulator)
else()
    message(STATUS "scdoc not found: no manual pages (scripts/install-deps.sh installs it)")
endif()

# The simulated printer, a package of its own.
set_target_properties(printersim PROPERTIES INSTALL_RPATH "")
install(TARGETS printersim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT simulator)

# Each package's copyright and changelog.
set(tavo_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
foreach(component toolbox simulator)
    if(component STREQUAL "toolbox")
        set(package ${TAVO_PACKAGE})
    else()
        set(package ${TAVO_PACKAGE}-simulator)
    endif()
    set(TAVO_CHANGELOG_PACKAGE ${package})
    configure_file(${TAVO_PACKAGING_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/${package}/changelog
        @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${package}/changelog.gz
        COMMAND ${TAVO_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/${package}/changelog
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/${package}/changelog VERBATIM)
    list(APPEND tavo_changelogs ${CMAKE_BINARY_DIR}/packaging/${package}/changelog.gz)
    install(FILES ${TAVO_PACKAGING_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/packaging/${package}/changelog.gz
        DESTINATION ${TAVO_DOC_DIR}/${package} COMPONENT ${component})
endforeach()
add_custom_target(package-changelogs ALL DEPENDS ${tavo_changelogs})

# Debian packages through CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TAVO_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Tavo")
set(CPACK_PACKAGE_CONTACT "Tavo printer support <support@tavo.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL toolbox toolbox_charts simulator)
# Two packages: the programs with their charts, and the simulator.
set(CPACK_COMPONENT_TOOLBOX_GROUP main)
set(CPACK_COMPONENT_TOOLBOX_CHARTS_GROUP main)
set(CPACK_COMPONENT_SIMULATOR_GROUP simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavo.example/p7315ex")
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME ${TAVO_PACKAGE})
set(CPACK_DEBIAN_MAIN_PACKAGE_SECTION utils)
# The windows need a platform plugin (Recommends of Qt's GUI library only); help opens with xdg-open.
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "xdg-utils, cups-client")
set(CPACK_DEBIAN_MAIN_PACKAGE_SUGGESTS "${TAVO_PACKAGE}-simulator")
set(CPACK_DEBIAN_MAIN_DESCRIPTION "Tool Box and status window for the Tavo P7315ex colour laser printer
The Tool Box (WKB8RSZ) reads and changes the printer's settings, prints its
reports and diagnostic charts and runs its maintenance over the network or
USB; toolbox-cli runs the same exchanges from a shell. The status host shows
each printer's status window, with a tray icon or desktop notifications.")
set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA ${TAVO_PACKAGING_DIR}/debian/conffiles)
set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME ${TAVO_PACKAGE}-simulator)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION "Simulated Tavo P7315ex printer for trying and testing the Tool Box
printersim answers PJL on TCP and through a simulated USB printing device,
SNMP as the printer's agent does, and takes faults and states from a control
port, so the Tool Box and the status window can be tried without a printer.")
include(CPack)

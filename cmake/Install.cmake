# What "cmake --install" puts in place, under CMAKE_INSTALL_PREFIX:
#
#   bin/corvena
#   share/applications/io.github.corvena.Corvena.desktop
#   share/metainfo/io.github.corvena.Corvena.metainfo.xml
#   share/icons/hicolor/{scalable,16x16,...,256x256}/apps/io.github.corvena.Corvena.*
#   share/man/man1/corvena.1.gz
#   share/bash-completion/completions/corvena
#   share/doc/corvena/{copyright,changelog.gz}
#
# The sources are in resources/linux/ and resources/icons/. The Debian
# package (cmake/Package.cmake) installs the same files under /usr.

include(GNUInstallDirs)

set(CORVENA_APP_ID "io.github.corvena.Corvena")
set(corvena_linux_dir "${PROJECT_SOURCE_DIR}/resources/linux")
set(corvena_icons_dir "${PROJECT_SOURCE_DIR}/resources/icons")

# Directories made by the install get the usual modes whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS corvena RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES "${corvena_linux_dir}/${CORVENA_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${corvena_linux_dir}/${CORVENA_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES "${corvena_icons_dir}/corvena.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${CORVENA_APP_ID}.svg)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    install(FILES "${corvena_icons_dir}/corvena-${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${CORVENA_APP_ID}.png)
endforeach()

install(FILES "${corvena_linux_dir}/corvena.bash-completion"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME corvena)

# The manual page and the changelog are installed compressed, as gzip -9n
# makes them (no name or time stamp inside, so the same bytes every build).
find_program(CORVENA_GZIP gzip REQUIRED)
set(corvena_doc_dir "${CMAKE_CURRENT_BINARY_DIR}/install-doc")
set(corvena_compressed "")
foreach(pair IN ITEMS "corvena.1:corvena.1.gz" "changelog:changelog.gz")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(
        OUTPUT "${corvena_doc_dir}/${target}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${corvena_doc_dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "${corvena_linux_dir}/${source}"
                "${corvena_doc_dir}/${source}"
        COMMAND "${CORVENA_GZIP}" -9nf "${corvena_doc_dir}/${source}"
        DEPENDS "${corvena_linux_dir}/${source}"
        COMMENT "Compressing ${source}"
        VERBATIM)
    list(APPEND corvena_compressed "${corvena_doc_dir}/${target}")
endforeach()
add_custom_target(corvena_install_docs ALL DEPENDS ${corvena_compressed})

install(FILES "${corvena_doc_dir}/corvena.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${corvena_linux_dir}/copyright" "${corvena_doc_dir}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include("${CMAKE_CURRENT_LIST_DIR}/Package.cmake")

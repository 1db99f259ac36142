# Run by CPack once it has installed the package's files into its staging
# folder (CPACK_PRE_BUILD_SCRIPTS): strips the programs as Debian's dh_strip
# does, which also drops the .comment and .note sections that CPack's own
# stripping keeps.
if(NOT CPACK_CORVENA_STRIP)
    message(FATAL_ERROR "DebianStrip.cmake: no strip program (CPACK_CORVENA_STRIP)")
endif()
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
    message(FATAL_ERROR "DebianStrip.cmake: no programs in "
                        "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin")
endif()
foreach(program IN LISTS programs)
    execute_process(
        COMMAND "${CPACK_CORVENA_STRIP}" --remove-section=.comment --remove-section=.note
                "${program}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "DebianStrip.cmake: could not strip ${program}")
    endif()
    message(STATUS "Stripped ${program}")
endforeach()

# Run by CPack after it installed the files it packs (CPACK_PRE_BUILD_SCRIPTS): the programs,
# stripped as they were installed, also lose the compilers' notes, as Debian strips its own.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
    # Only ELF files: a script among the programs stays as it is.
    file(READ "${program}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_MV_OBJCOPY}" --remove-section=.comment --remove-section=.note
                            "${program}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "objcopy could not strip ${program}")
    endif()
endforeach()

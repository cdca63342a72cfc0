# SPDX-License-Identifier: GPL-3.0-or-later
# tamberlo_gzip(TARGET SOURCE...): compresses each SOURCE into the current build folder as
# NAME.gz, with gzip -9n as Debian wants it (best compression, no name and no time stamp, so
# that the bytes depend on the content alone), and builds them with the target TARGET. The
# compressed paths are left in ${TARGET}_FILES.

find_program(TAMBERLO_GZIP_EXECUTABLE gzip)

function(tamberlo_gzip target)
    if(NOT TAMBERLO_GZIP_EXECUTABLE)
        message(FATAL_ERROR "gzip is not installed")
    endif()
    set(outputs)
    foreach(source IN LISTS ARGN)
        get_filename_component(name ${source} NAME)
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
        add_custom_command(OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
            COMMAND ${TAMBERLO_GZIP_EXECUTABLE} -9nf ${copy}
            DEPENDS ${source}
            COMMENT "Compressing ${name}"
            VERBATIM)
        list(APPEND outputs ${copy}.gz)
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    set(${target}_FILES ${outputs} PARENT_SCOPE)
endfunction()

# raterix_on_demand_library(<imported target or library file> <prefix>)
# For a shared library the programs open with dlopen when they first need it, rather than at
# start: sets <prefix>_SONAME to the name to open, and adds the Debian package that ships the
# library to the global property RATERIX_ON_DEMAND_PACKAGES, since dpkg-shlibdeps cannot see a
# library that is not linked.
function(raterix_on_demand_library target prefix)
    if(TARGET ${target})
        get_target_property(location ${target} LOCATION)
    else()
        set(location "${target}")
    endif()
    get_filename_component(location "${location}" REALPATH)
    execute_process(COMMAND "${CMAKE_READELF}" -d "${location}"
                    OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
    if(failed OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
        message(FATAL_ERROR "cannot read the soname of ${location}")
    endif()
    set(soname "${CMAKE_MATCH_1}")
    set(${prefix}_SONAME "${soname}" PARENT_SCOPE)
    find_program(RATERIX_DPKG_QUERY dpkg-query)
    if(RATERIX_DPKG_QUERY)
        # Some libraries are registered under /lib, which merged /usr makes the same place.
        string(REGEX REPLACE "^/usr/" "/" unmerged "${location}")
        execute_process(COMMAND "${RATERIX_DPKG_QUERY}" -S "${location}"
                        OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            execute_process(COMMAND "${RATERIX_DPKG_QUERY}" -S "${unmerged}"
                            OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        endif()
        if(NOT failed AND owner MATCHES "^([^:,]+)")
            set_property(GLOBAL APPEND PROPERTY RATERIX_ON_DEMAND_PACKAGES "${CMAKE_MATCH_1}")
        else()
            message(WARNING "no Debian package owns ${location}; the package will not depend on it")
        endif()
    endif()
endfunction()

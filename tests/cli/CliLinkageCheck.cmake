# cmake -DREADELF=... -DPROGRAM=... -DALLOWED=<regular expression> -P CliLinkageCheck.cmake
# Fails when raterix-cli needs a shared library beyond the allowed ones: a toolkit, the shared C++
# library or a library only some inputs need would each be mapped and relocated on every start.
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
set(unexpected)
foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "${ALLOWED}")
        list(APPEND unexpected "${library}")
    endif()
endforeach()
if(unexpected)
    message(FATAL_ERROR "raterix-cli loads at every start: ${unexpected}")
endif()
message(STATUS "raterix-cli needs only: ${needed}")

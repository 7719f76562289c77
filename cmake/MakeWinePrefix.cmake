# Makes the Wine prefix PREFIX unless it is there already (cmake -P; the environment carries the
# DLL overrides). A fresh prefix holds some 700 MB of Windows system files, so one template prefix,
# TEMPLATE, is made with WINE's wineboot, and every other prefix is a copy of it whose system files
# are hard links, which Wine only reads. The registry files (which Wine rewrites in place) and the
# user profile (the preset folder's home) are copied.
if (EXISTS "${PREFIX}/system.reg")
    return()
endif()

# Test programs run in parallel; the first to get here makes the template.
file (LOCK "${TEMPLATE}.lock" GUARD PROCESS TIMEOUT 600)

if (NOT EXISTS "${TEMPLATE}/system.reg")
    file (REMOVE_RECURSE "${TEMPLATE}")
    file (MAKE_DIRECTORY "${TEMPLATE}")
    set (ENV{WINEPREFIX} "${TEMPLATE}")
    execute_process (COMMAND "${WINE}" wineboot -i RESULT_VARIABLE result)
    # wineboot returns while the server may still write the registry; wait for it.
    execute_process (COMMAND wineserver -w)
    if (NOT result EQUAL 0 OR NOT EXISTS "${TEMPLATE}/system.reg")
        message (FATAL_ERROR "wineboot could not make the Wine prefix ${TEMPLATE}")
    endif()
endif()

set (partial "${PREFIX}.partial")
file (REMOVE_RECURSE "${partial}")
execute_process (COMMAND cp -al "${TEMPLATE}" "${partial}" RESULT_VARIABLE linked)
file (REMOVE_RECURSE "${partial}/drive_c/users")
execute_process (COMMAND cp -a "${TEMPLATE}/drive_c/users" "${partial}/drive_c/users" RESULT_VARIABLE copied)
file (GLOB registry RELATIVE "${TEMPLATE}" "${TEMPLATE}/*.reg")
foreach (file IN LISTS registry)
    file (REMOVE "${partial}/${file}")
    file (COPY_FILE "${TEMPLATE}/${file}" "${partial}/${file}")
endforeach()
if (NOT linked EQUAL 0 OR NOT copied EQUAL 0)
    file (REMOVE_RECURSE "${partial}")
    message (FATAL_ERROR "Could not copy the Wine prefix ${TEMPLATE} to ${PREFIX}")
endif()
file (RENAME "${partial}" "${PREFIX}")

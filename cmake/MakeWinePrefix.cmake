# Makes the Wine prefix PREFIX with WINE's wineboot unless it is there already (cmake -P; the
# environment carries WINEPREFIX and the DLL overrides).
if (EXISTS "${PREFIX}/system.reg")
    return()
endif()

file (MAKE_DIRECTORY "${PREFIX}")
execute_process (COMMAND "${WINE}" wineboot -i RESULT_VARIABLE result)
# wineboot returns while the server may still write the registry; wait for it.
execute_process (COMMAND wineserver -w)
if (NOT result EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
    message (FATAL_ERROR "wineboot could not make the Wine prefix ${PREFIX}")
endif()

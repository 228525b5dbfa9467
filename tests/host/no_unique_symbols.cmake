# Fails when the shared library defines a symbol of binding STB_GNU_UNIQUE: the loader never
# unloads a library that does, whatever dlclose is asked.
#
#     cmake -DREADELF=... -DLIBRARY=... -P no_unique_symbols.cmake

execute_process(COMMAND ${READELF} --wide --syms ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]* UNIQUE [^\n]*" unique "${symbols}")
if(unique)
    list(JOIN unique "\n" lines)
    message(FATAL_ERROR "unique symbols in ${LIBRARY}:\n${lines}")
endif()

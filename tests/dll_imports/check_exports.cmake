# Usage: cmake -DREADOBJ=llvm-readobj -DDLL=file.dll -P check_exports.cmake
#    or: cmake -DLISTING=file -P check_exports.cmake (a listing saved from readobj --coff-exports)
# Fails when the DLL exports a name that is not the library's own. Ours are the C functions
# (quillet_...) and the C++ names in the namespaces Quillet and Brontal as the Itanium ABI
# mangles them, with their vtables, type information, thunks, guard variables and thread-local
# wrappers. Anything else (an unwinder, the C++ runtime, a C runtime helper) would be taken by a
# host as its own: its exceptions unwound by our copy, or a static link's duplicate definition.
if(LISTING)
    file(READ ${LISTING} listing)
    set(DLL ${LISTING})
else()
    execute_process(COMMAND ${READOBJ} --coff-exports ${DLL} OUTPUT_VARIABLE listing
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${READOBJ} could not read ${DLL}")
    endif()
endif()
string(REGEX MATCHALL "Name: [^\n]+" entries "${listing}")

set(c_function "^quillet_[a-z0-9_]+$")
set(cxx_name "^_Z(T[VISHW]|GV|Thn?[0-9]+_)?N[rVKRO]*7(Quillet|Brontal)[0-9]")
set(c_count 0)
set(cxx_count 0)
set(refused "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^Name: " "" name "${entry}")
    if(name MATCHES "${c_function}")
        math(EXPR c_count "${c_count} + 1")
    elseif(name MATCHES "${cxx_name}")
        math(EXPR cxx_count "${cxx_count} + 1")
    else()
        list(APPEND refused "${name}")
    endif()
endforeach()
message(STATUS "${DLL}: ${c_count} C functions and ${cxx_count} C++ names of the library")
if(refused)
    list(LENGTH refused count)
    list(JOIN refused "\n  " names)
    message(FATAL_ERROR "${DLL} exports ${count} names that are not the library's:\n  ${names}")
endif()
# An empty or unreadable listing must not pass as a clean one.
if(c_count EQUAL 0 OR cxx_count EQUAL 0)
    message(FATAL_ERROR "${DLL}: no C function or no C++ name read from:\n${listing}")
endif()

# Usage: cmake -DREADOBJ=llvm-readobj -DDLLTOOL=llvm-dlltool -DDLL=x.dll -DDEF=x.def -DLIB=x.lib
#        -P msvc_import_library.cmake
# Writes the .def of the DLL's exported C functions (the quillet_ prefix) and the import
# library made from it.
execute_process(COMMAND ${READOBJ} --coff-exports ${DLL} OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Name: quillet_[A-Za-z0-9_]+" entries "${listing}")
if(NOT entries)
    message(FATAL_ERROR "${DLL} exports no C function")
endif()
list(SORT entries)
get_filename_component(dll_name ${DLL} NAME)
set(def "LIBRARY ${dll_name}\nEXPORTS\n")
foreach(entry IN LISTS entries)
    string(REPLACE "Name: " "    " line "${entry}")
    string(APPEND def "${line}\n")
endforeach()
get_filename_component(folder ${DEF} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${DEF} "${def}")
execute_process(COMMAND ${DLLTOOL} -m i386:x86-64 -d ${DEF} -D ${dll_name} -l ${LIB}
                COMMAND_ERROR_IS_FATAL ANY)

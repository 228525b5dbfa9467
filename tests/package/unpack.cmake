# quillet_unpack(<package file> <fresh folder> <out: prefix>): unpacks a .zip, .tar.gz or a
# list of .deb (a set, unpacked over each other as dpkg would install them) into the folder,
# emptied first, and gives the installed tree's prefix inside it.
function(quillet_unpack package folder out)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    if(package MATCHES "\\.deb$")
        foreach(deb IN LISTS package)
            execute_process(COMMAND dpkg-deb -x ${deb} ${folder} COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        set(${out} ${folder}/usr PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
                    WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    quillet_only_match("${folder}/*" top)
    set(${out} ${top} PARENT_SCOPE)
endfunction()

# quillet_only_match(<glob> <out>): the one file or folder the glob matches, else an error.
function(quillet_only_match pattern out)
    file(GLOB found LIST_DIRECTORIES true ${pattern})
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${count} matches of ${pattern}, not one: ${found}")
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The emulator command comes as one argument, its words parted by |.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")

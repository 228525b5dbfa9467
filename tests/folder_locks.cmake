# Two runs of the suite at once share one build's folders: a script that writes or reads one
# holds its lock (`FOLDER.lock` beside it) until the script ends, so that the other run's
# same step waits rather than remove or rewrite the folder under it. Lock the folders that
# others fill first (an install prefix, the packages), then the script's own.
#   include(${CMAKE_CURRENT_LIST_DIR}/../folder_locks.cmake)
#   quillet_hold_folders(<folder>...)
function(quillet_hold_folders)
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(LOCK ${folder}.lock GUARD PROCESS TIMEOUT 1200 RESULT_VARIABLE locked)
        if(NOT locked STREQUAL "0")
            message(FATAL_ERROR "could not lock ${folder}: ${locked}")
        endif()
    endforeach()
endfunction()

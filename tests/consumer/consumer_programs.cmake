# Shared by the consumer projects: the layout check built as C++17 and as C++20 against
# Quillet::Utility, each run by CTest beside a Quillet.ini that switches the diagnostic log on.
#   quillet_consumer_programs(<output directory of the programs>)

set(quillet_consumer_directory ${CMAKE_CURRENT_LIST_DIR})

function(quillet_consumer_programs directory)
    file(WRITE ${directory}/Quillet.ini "[Quillet]\nEnableLogLog=1\n")
    foreach(standard IN ITEMS 17 20)
        set(program layout_check_cxx${standard})
        add_executable(${program} ${quillet_consumer_directory}/layout_check.cpp)
        target_link_libraries(${program} PRIVATE Quillet::Utility)
        set_target_properties(${program} PROPERTIES CXX_STANDARD ${standard}
                              CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
                              RUNTIME_OUTPUT_DIRECTORY ${directory})
        target_compile_definitions(${program} PRIVATE
                                   QUILLET_EXPECTED_VERSION="${QUILLET_EXPECTED_VERSION}")
        add_test(NAME ${program} COMMAND ${program})
        if(WIN32)
            set_tests_properties(${program} PROPERTIES ENVIRONMENT_MODIFICATION
                                 "PATH=path_list_prepend:$<TARGET_FILE_DIR:Quillet::Utility>")
        endif()
    endforeach()
endfunction()

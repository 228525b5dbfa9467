# The C and C++ snippets of the Markdown documents, extracted into sources that the build
# compiles: every block fenced with ```c or ```cpp becomes a file of its own, so that a
# snippet builds only with what it includes and declares itself. A snippet is statements
# after its #include lines: the includes stay at the top of the file, and the rest becomes
# the body of a function named after the document and the block's line, which the test
# calls. A change to a document extracts its snippets again at the next build.

include(${CMAKE_CURRENT_LIST_DIR}/list_syntax.cmake)

# Writes `content` to `path` only when it differs, so that an unchanged snippet is not
# compiled again.
function(quillet_write_if_changed path content)
    if(EXISTS ${path})
        file(READ ${path} old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${path} "${content}")
endfunction()

# One snippet, given as lines "NUMBER:TEXT": its includes, then the rest in `void FUNCTION(void)`, with #line directives
# so that a compiler error names the document's line.
function(quillet_write_snippet path markdown first_line language function lines)
    set(includes "")
    set(body "")
    foreach(numbered IN LISTS lines)
        string(REGEX MATCH "^([0-9]+):(.*)$" ignored "${numbered}")
        set(number ${CMAKE_MATCH_1})
        set(line "${CMAKE_MATCH_2}")
        if(line MATCHES "^#include")
            string(APPEND includes "#line ${number} \"${markdown}\"\n${line}\n")
        else()
            string(APPEND body "#line ${number} \"${markdown}\"\n${line}\n")
        endif()
    endforeach()
    set(linkage "")
    if(language STREQUAL "cpp")
        set(linkage "extern \"C\" ")
    endif()
    set(content
        "${includes}\n${linkage}void ${function}(void);\n${linkage}void ${function}(void) {\n${body}}\n")
    quillet_list_syntax(REVEAL "${content}" content)
    quillet_write_if_changed(${path} "${content}")
endfunction()

# Extracts the snippets of `documents` into `directory`; sets `sources_var` to the files and
# `functions_var` to their functions.
function(quillet_extract_snippets documents directory sources_var functions_var)
    set(sources "")
    set(functions "")
    foreach(markdown IN LISTS documents)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${markdown})
        get_filename_component(stem ${markdown} NAME_WE)
        string(MAKE_C_IDENTIFIER "${stem}" stem)
        file(READ ${markdown} text)
        quillet_list_syntax(HIDE "${text}" text)
        string(REPLACE "\n" ";" text_lines "${text}")
        set(line_number 0)
        set(language "")
        foreach(line IN LISTS text_lines)
            math(EXPR line_number "${line_number} + 1")
            if(language STREQUAL "")
                if(line MATCHES "^```(c|cpp)$")
                    set(language ${CMAKE_MATCH_1})
                    set(first_line ${line_number})
                    set(block "")
                endif()
            elseif(line STREQUAL "```")
                set(function quillet_snippet_${stem}_${first_line})
                set(path ${directory}/${stem}_${first_line}.${language})
                quillet_write_snippet(${path} ${markdown} ${first_line} ${language} ${function}
                                      "${block}")
                list(APPEND sources ${path})
                list(APPEND functions ${function})
                set(language "")
            else()
                list(APPEND block "${line_number}:${line}")
            endif()
        endforeach()
    endforeach()
    set(${sources_var} ${sources} PARENT_SCOPE)
    set(${functions_var} ${functions} PARENT_SCOPE)
endfunction()

# Warnings for the project's own targets (never for third-party code).
add_library(quillet_warnings INTERFACE)
if(MSVC)
    target_compile_options(quillet_warnings INTERFACE /W4 $<$<BOOL:${QUILLET_WARNINGS_AS_ERRORS}>:/WX>)
else()
    target_compile_options(quillet_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
        $<$<BOOL:${QUILLET_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

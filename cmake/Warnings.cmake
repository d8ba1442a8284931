# Sanitizers apply to every target of a sanitized build.
if(RR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors where our own make targets and CI ask for it; a packager's plain build with another
# compiler or optimisation level only reports them.
option(RR_WERROR "Treat compiler warnings as errors" OFF)

function(rr_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(RR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Warnings are errors for our own code; targets opt in through tavo_warnings().
function(tavo_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
        -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
endfunction()

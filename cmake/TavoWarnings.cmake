# Warnings are errors for our own code; targets opt in through tavo_warnings().
# -Wnull-dereference is left out: at -O2 GCC 12 reports it inside libstdc++ headers.
function(tavo_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
        -Wformat=2 -Wimplicit-fallthrough)
endfunction()

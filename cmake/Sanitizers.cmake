# Applies QUILLON_SANITIZE (a comma-separated list for -fsanitize=) to every target of the build.
if (QUILLON_SANITIZE)
    add_compile_options (-fsanitize=${QUILLON_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options (-fsanitize=${QUILLON_SANITIZE})
endif()

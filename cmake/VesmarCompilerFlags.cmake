# Floating point is part of the product's behaviour: every sum and product is
# specified in a given width and order, so the compiler may neither fuse a
# multiply with an add nor reassociate. No -ffast-math, no -march=native.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(VESMAR_SANITIZE)
    string(REPLACE ";" "," _vesmar_sanitizers "${VESMAR_SANITIZE}")
    add_compile_options(-fsanitize=${_vesmar_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_vesmar_sanitizers})
endif()

# Warnings for the product's own code (the framework's sources keep theirs).
set(VESMAR_WARNING_FLAGS -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)

# Compiles a target's own sources with the plug-in's exact JUCE configuration
# (include paths and JucePlugin_* definitions) without compiling the JUCE
# modules a second time; the module code lives in the plug-in's shared code.
function(vesmar_use_plugin_configuration target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Vesmar,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Vesmar,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE ${VESMAR_WARNING_FLAGS})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        CXX_VISIBILITY_PRESET hidden)
endfunction()

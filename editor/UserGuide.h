#pragma once

#include <juce_core/juce_core.h>

/** The product's user guide on the maker's web site, opened from the editor's
    main menu. Its address is fixed when the plug-in is built (the CMake cache
    variable VESMAR_USER_GUIDE_URL). */
struct UserGuide
{
    /** The guide's address as text. */
    static juce::String getAddress();

    /** The guide's page. */
    static juce::URL getPage();
};

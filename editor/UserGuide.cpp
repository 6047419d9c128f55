/*
 * Gives the user guide's address, fixed at build time, as text and as a URL.
 */
#include "editor/UserGuide.h"

#ifndef VESMAR_USER_GUIDE_URL
 #error "VESMAR_USER_GUIDE_URL comes from the build: see editor/CMakeLists.txt"
#endif

juce::String UserGuide::getAddress()
{
    return VESMAR_USER_GUIDE_URL;
}

juce::URL UserGuide::getPage()
{
    return juce::URL (getAddress());
}

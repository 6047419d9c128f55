#pragma once

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vesmartest
{
    /** Points HOME at a fresh temporary folder for the life of a test, so that the
        user's application-data folder (and with it the crash log) lies inside it. */
    class TemporaryHome
    {
    public:
        TemporaryHome()
        {
            if (auto* home = std::getenv ("HOME"))
                previous = home;

            setenv ("HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            if (previous.has_value())
                setenv ("HOME", previous->c_str(), 1);
            else
                unsetenv ("HOME");
        }

        juce::File crashLog() const
        {
            return folder.get().getChildFile (".config").getChildFile ("Halvane Vorlen").getChildFile ("VesmarLog.txt");
        }

    private:
        TemporaryFolder folder;
        std::optional<std::string> previous;

        JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
    };
} // namespace vesmartest

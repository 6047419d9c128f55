#pragma once

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryFolder.h"

namespace vesmartest
{
    /** Points HOME at a fresh temporary folder for the life of a test, so that the
        user's application-data folder (and with it the crash log) lies inside it. */
    class TemporaryHome
    {
    public:
        TemporaryHome() = default;

        juce::File crashLog() const
        {
            return folder.get().getChildFile (".config").getChildFile ("Halvane Vorlen").getChildFile ("VesmarLog.txt");
        }

    private:
        TemporaryFolder folder;
        ScopedEnvironmentVariable home { "HOME", folder.get().getFullPathName().toStdString() };

        JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
    };
} // namespace vesmartest

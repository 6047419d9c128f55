#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace vesmartest
{
    /** A fresh empty folder under the temporary folder, deleted with its
        content. Made atomically: tests run in several processes at once. */
    class TemporaryFolder
    {
    public:
        TemporaryFolder()   { folder = makeFolder(); }
        ~TemporaryFolder()  { folder.deleteRecursively(); }

        const juce::File& get() const noexcept   { return folder; }

    private:
        static juce::File makeFolder()
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("vesmar-test-XXXXXX").getFullPathName().toStdString();
            const auto* made = mkdtemp (pattern.data());
            jassert (made != nullptr);
            return juce::File (juce::String (made != nullptr ? made : "/nonexistent"));
        }

        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
    };
} // namespace vesmartest

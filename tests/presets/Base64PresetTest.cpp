// Preset files with attributes that make the framework's tree reader allocate
// what they say ("base64:NAME" = "SIZE.DATA"), on every kind of element, with
// negative, huge and malformed sizes: the arrows and the list pass over them
// without an exception and without a change, and the valid preset beside
// them still loads. Runs under AddressSanitizer too.

#include "processor/state/PresetFileFormat.h"
#include "tests/presets/PresetsFixture.h"
#include "tests/support/TestNames.h"

#include <cstring>
#include <string>

using namespace presetstest;

namespace
{
    struct Row
    {
        const char* element;
        const char* size;
    };

    std::vector<Row> rows()
    {
        std::vector<Row> all;

        for (const auto* element : { "Vesmar", "PARAM", "Granulizer", "Resonator", "Diffuser", "Extra" })
            for (const auto* size : { "-1.", "-2147483648.AAAA", "2000000000.", "99999999999999999999.", "abc", "16.%%%%" })
                all.push_back ({ element, size });

        return all;
    }

    /** A preset as the product writes it, with ` base64:x="SIZE"` in the first
        element of the kind ("Extra": a child of a type the product does not know). */
    std::string presetWithBase64Attribute (const Row& row)
    {
        VesmarAudioProcessor source;
        auto text = source.createStateTree (false).createXml()->toString (PresetFileFormat::getTextFormat()).toStdString();
        const auto attribute = std::string (" base64:x=\"") + row.size + "\"";

        if (std::strcmp (row.element, "Extra") == 0)
            return text.insert (text.rfind ("</Vesmar>"), "<Extra" + attribute + "/>");

        const auto at = text.find (std::string ("<") + row.element);
        EXPECT_NE (at, std::string::npos);
        return text.insert (at + 1 + std::strlen (row.element), attribute);
    }

    class Base64Preset : public EditorFixture,
                         public ::testing::WithParamInterface<Row>
    {
    protected:
        // The editor's commands as the user gives them, with nothing to catch
        // an exception: one that left a command would end the test program.
        void next() noexcept                { editor->loadNextPreset(); }
        void previous() noexcept            { editor->loadPreviousPreset(); }
        void pickFromList (int item) noexcept
        {
            desktop.menuAnswers = { item };
            editor->showPresetMenu();
        }
    };
}

TEST_P (Base64Preset, IsPassedOverWithNothingChanged)
{
    const auto bytes = presetWithBase64Attribute (GetParam());
    ASSERT_TRUE (fileNamed ("Hostile.vpst").replaceWithData (bytes.data(), bytes.size()));

    processor.currentPreset.set ("Before", "/before.vpst");
    const auto before = hostState (processor);

    next();
    previous();

    for (int item = 1; item <= 2; ++item)
        pickFromList (item);

    EXPECT_EQ (hostState (processor), before);
    EXPECT_EQ (currentName(), "Before");
    EXPECT_EQ (currentPath(), "/before.vpst");

    // A valid preset beside it: the arrows go to it, past the hostile one.
    VesmarAudioProcessor source;
    const auto valid = writePresetOf (source, "Valid.vpst");

    for (int press = 0; press < 3; ++press)
    {
        processor.currentPreset.set ("Before", "/before.vpst");
        press % 2 == 0 ? next() : previous();
        EXPECT_EQ (currentName(), "Valid");
        EXPECT_EQ (currentPath(), valid.getFullPathName());
    }

    EXPECT_EQ (hostStateText (processor), hostStateText (source).substr (0, hostStateText (source).find ("<Metadata"))
                                              + "<Metadata preset_name=\"Valid\"/></Vesmar>");
}

INSTANTIATE_TEST_SUITE_P (EveryKindOfElement, Base64Preset, ::testing::ValuesIn (rows()),
                          [] (const ::testing::TestParamInfo<Row>& row)
                          {
                              return vesmartest::testNameFrom (std::string (row.param.element) + "_" + row.param.size)
                                   + "_" + std::to_string (row.index);
                          });

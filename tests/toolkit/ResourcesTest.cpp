/*
 * Checks every embedded picture and the embedded font. Each row of the `usedArt` table is tested
 * as raw SVG text (XML header, root size, viewBox, id of the first group) and, loaded through
 * `load`, as a Drawable painted into a `RecordingContext`, whose recorded fills must lie inside
 * the viewBox. The same rows also give the colours that `replaceColour` must find. Logos are then
 * recoloured and redrawn, and the font must load as a Roboto typeface with glyph outlines.
 */
#include "tests/toolkit/RecordingContext.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{

// One row per embedded picture: its resource name, bytes and byte count, the id its first `<g>`
// must carry, and its width and height, which must also be the third and fourth numbers of its
// viewBox.
struct Art
{
    const char* name;
    const char* data;
    int size;
    const char* rootId;
    float width, height;
    // An empty list skips that picture in the colour test.
    std::vector<juce::uint32> colours;   // colours the art must hold
};

// Fills the first three fields from one token, e.g. `VESMAR_ART (PadPanel_svg)` gives
// `"PadPanel_svg", BinaryData::PadPanel_svg, BinaryData::PadPanel_svgSize`.
#define VESMAR_ART(resource) #resource, BinaryData::resource, BinaryData::resource##Size

const std::vector<Art>& usedArt()
{
    // A function-local static, built on the first call; the tests iterate it by reference, so the
    // `Art` pointers they take stay valid.
    static const std::vector<Art> art {
        { VESMAR_ART (HeaderPanel_svg), "HeaderPanel", 476.0f, 63.952f, { 0xff232323 } },
        { VESMAR_ART (PadPanel_svg), "PadPanel", 476.0f, 298.0f, { 0xff323232 } },
        { VESMAR_ART (KnobsPanel_svg), "KnobsPanel", 476.0f, 234.048f, { 0xff4bc89a } },
        { VESMAR_ART (HV_Icon_svg), "Layer_3", 3000.0f, 3000.0f, { 0xffffffff } },
        { VESMAR_ART (VesmarLogo_svg), "Calque_1", 600.0f, 100.0f, { 0xffffffff } },
        { VESMAR_ART (GenerateWorldButtonOff_svg), "GenerateWorldButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (GenerateWorldButtonOn_svg), "GenerateWorldButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (TopLeftButtonOff_svg), "TopLeftButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (TopLeftButtonOn_svg), "TopLeftButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (TopRightButtonOff_svg), "TopRightButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (TopRightButtonOn_svg), "TopRightButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (BottomLeftButtonOff_svg), "BottomLeftButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (BottomLeftButtonOn_svg), "BottomLeftButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (BottomRightButtonOff_svg), "BottomRightButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (BottomRightButtonOn_svg), "BottomRightButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (TrajectoryButtonOff_svg), "TrajectoryButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (TrajectoryButtonOn_svg), "TrajectoryButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (TrajectoryRandomButtonOff_svg), "TrajectoryRandomButtonOff", 596.0f, 596.0f, { 0xff000000, 0xff333333, 0xff202020 } },
        { VESMAR_ART (TrajectoryRandomButtonOn_svg), "TrajectoryRandomButtonOn", 596.0f, 596.0f, { 0xff000000, 0xff181818, 0xff08c095 } },
        { VESMAR_ART (Previous_Button_Off_svg), "Previous_Button_Off", 51.36f, 51.36f, {} },
        { VESMAR_ART (Previous_Button_On_svg), "Previous_Button_On", 60.0f, 60.0f, {} },
        { VESMAR_ART (Next_Button_Off_svg), "Next_Button_Off", 51.36f, 51.36f, {} },
        { VESMAR_ART (Next_Button_On_svg), "Next_Button_On", 60.0f, 60.0f, {} },
        { VESMAR_ART (PresetNameDisplay_svg), "Calque_1", 300.0f, 60.0f, { 0xff272727, 0xff444444 } },
        { VESMAR_ART (DiskIco_svg), "Calque_1", 200.0f, 200.0f, { 0xff4bc89a } },
        { VESMAR_ART (ConfigIco_svg), "Calque_1", 200.0f, 200.0f, { 0xff4bc89a } },
        { VESMAR_ART (PadHandle_svg), "Calque_1", 200.0f, 200.0f, {} },
        { VESMAR_ART (knob_back_svg), "knob_back", 600.0f, 600.0f, { 0xff000000 } },
        { VESMAR_ART (knob_front_svg), "knob_front", 420.0f, 420.0f, {} },
    };
    return art;
}

#undef VESMAR_ART

// Parses the bytes afresh on every call, so each caller gets its own Drawable to recolour; every
// test asserts the result is not null.
std::unique_ptr<juce::Drawable> load (const Art& art)
{
    return juce::Drawable::createFromImageData (art.data, (size_t) art.size);
}

TEST (EmbeddedArt, EveryPictureIsAnSvgDocumentWithItsRootGroupAndViewBox)
{
    // Stops the test if a row is added or removed without this count changing with it.
    ASSERT_EQ (usedArt().size(), 29u);

    for (auto& art : usedArt())
    {
        SCOPED_TRACE (art.name);
        // Reads exactly `size` bytes.
        const auto text = juce::String::fromUTF8 (art.data, art.size);
        EXPECT_TRUE (text.startsWith ("<?xml"));
        EXPECT_TRUE (text.contains ("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""));

        const auto svg = juce::XmlDocument::parse (text);
        ASSERT_NE (svg, nullptr);
        EXPECT_TRUE (svg->hasTagName ("svg"));
        EXPECT_FLOAT_EQ ((float) svg->getDoubleAttribute ("width"), art.width);
        EXPECT_FLOAT_EQ ((float) svg->getDoubleAttribute ("height"), art.height);

        // The viewBox is "min-x min-y width height"; only the last two are compared, so the origin
        // is not checked.
        const auto viewBox = juce::StringArray::fromTokens (svg->getStringAttribute ("viewBox"), " ", {});
        ASSERT_EQ (viewBox.size(), 4);
        EXPECT_FLOAT_EQ (viewBox[2].getFloatValue(), art.width);
        EXPECT_FLOAT_EQ (viewBox[3].getFloatValue(), art.height);

        // The first direct child named `g`.
        const auto* root = svg->getChildByName ("g");
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("id"), art.rootId);
    }
}

TEST (EmbeddedArt, EveryPictureParsesIntoADrawableThatFillsItsViewBox)
{
    for (auto& art : usedArt())
    {
        SCOPED_TRACE (art.name);
        auto drawable = load (art);
        ASSERT_NE (drawable, nullptr);

        // Drawn into an image of its own size, the art lies within its viewBox
        // and draws something.
        const auto w = juce::roundToInt (std::ceil (art.width));
        const auto h = juce::roundToInt (std::ceil (art.height));
        juce::Image image (juce::Image::ARGB, w + 2, h + 2, true, juce::SoftwareImageType());
        vesmar::test::RecordingContext context (image);
        {
            juce::Graphics g (context);
            drawable->drawAt (g, 1.0f, 1.0f, 1.0f);
        }

        ASSERT_FALSE (context.fills.empty());
        // Starts empty, so the first union takes the first fill's bounds as they are.
        juce::Rectangle<float> drawn;

        for (auto& f : context.fills)
            drawn = drawn.getUnion (f.devicePath.getBounds());

        // The 0.01 margin absorbs float rounding in the transformed paths.
        EXPECT_GE (drawn.getX(), 1.0f - 0.01f);
        EXPECT_GE (drawn.getY(), 1.0f - 0.01f);
        EXPECT_LE (drawn.getRight(), 1.0f + art.width + 0.01f);
        EXPECT_LE (drawn.getBottom(), 1.0f + art.height + 0.01f);

        // Only when this variable is set: one PNG per picture for looking at by eye.
        if (auto* directory = std::getenv ("VESMAR_ART_PREVIEW_DIR"))
        {
            juce::File file (juce::File (directory).getChildFile (juce::String (art.name) + ".png"));
            // JUCE's FileOutputStream appends to an existing file, so the old preview is deleted
            // first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}

TEST (EmbeddedArt, PicturesHoldTheColoursTheirDescriptionsName)
{
    for (auto& art : usedArt())
    {
        for (auto argb : art.colours)
        {
            SCOPED_TRACE (juce::String (art.name) + " " + juce::String::toHexString ((int) argb));
            // Reloaded for each colour, so an earlier replacement to red cannot affect this check.
            auto drawable = load (art);
            ASSERT_NE (drawable, nullptr);
            // `replaceColour` returns true only if some part of the picture had exactly this
            // colour.
            EXPECT_TRUE (drawable->replaceColour (juce::Colour (argb), juce::Colours::red));
        }
    }
}

TEST (EmbeddedArt, LogosArePureWhiteSoTheEditorCanTintThem)
{
    for (auto& art : usedArt())
    {
        // Picks the pictures whose root group is `Layer_3` or whose name is `VesmarLogo_svg`.
        if (juce::String (art.rootId) != "Layer_3" && juce::String (art.name) != "VesmarLogo_svg")
            continue;

        SCOPED_TRACE (art.name);
        auto logo = load (art);
        ASSERT_NE (logo, nullptr);
        // Does the editor's replacement; true also proves that pure white was present.
        EXPECT_TRUE (logo->replaceColour (juce::Colours::white, juce::Colour (0xffbdbdbd)));

        // After the editor's replacement every fill of the logo is light grey.
        juce::Image image (juce::Image::ARGB, 88, 40, true, juce::SoftwareImageType());
        vesmar::test::RecordingContext context (image);
        {
            juce::Graphics g (context);
            logo->drawWithin (g, { 0.0f, 0.0f, 88.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);
        }

        ASSERT_FALSE (context.fills.empty());

        for (auto& f : context.fills)
        {
            // A gradient fill here would fail the test: a logo must use only plain colours.
            ASSERT_TRUE (f.fill.isColour());

            if (! f.fill.colour.isTransparent())   // an unfilled outline's empty fill
            {
                EXPECT_EQ (f.fill.colour.getARGB(), 0xffbdbdbdu);
            }
        }
    }
}

TEST (EmbeddedArt, TheFontIsRobotoMedium)
{
    EXPECT_EQ (BinaryData::RobotoMedium_ttfSize > 100000, true);

    // Loads the typeface from memory; a null result means the bytes could not be read as a font.
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoMedium_ttf,
                                                            (size_t) BinaryData::RobotoMedium_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Roboto"));

    // It has outlines for the plug-in's texts.
    juce::Path glyph;
    juce::GlyphArrangement glyphs;
    // Lays out the text with its baseline at y = 20. The path gathers the glyph outlines, so it is
    // empty if the typeface has no outlines for these letters.
    glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "INIT", 0.0f, 20.0f);
    glyphs.createPath (glyph);
    EXPECT_FALSE (glyph.isEmpty());
}

} // namespace

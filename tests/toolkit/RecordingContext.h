#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vesmar::test
{

/** One fill as the renderer received it. */
struct RecordedFill
{
    juce::Path path;                    // as handed to the renderer
    juce::AffineTransform transform;    // the transform handed with it
    juce::Path devicePath;              // where it lands in the image
    juce::FillType fill;                // colour or gradient, with its opacity
    int transparencyLayer = 0;          // how many transparency layers were open
};

/** The software renderer, drawing into an image as usual, that also keeps a
    record of every fill it performs, so a test can check what was drawn where
    and in which colour without comparing pixels of art. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingContext (const juce::Image& image)
        : juce::LowLevelGraphicsSoftwareRenderer (image)
    {
        states.push_back ({});
    }

    std::vector<RecordedFill> fills;
    std::vector<juce::FillType> glyphFills;   // the fill of every glyph drawn
    int transparencyLayersBegun = 0;

    void setOrigin (juce::Point<int> o) override
    {
        current().transform = juce::AffineTransform::translation ((float) o.x, (float) o.y)
                                  .followedBy (current().transform);
        LowLevelGraphicsSoftwareRenderer::setOrigin (o);
    }

    void addTransform (const juce::AffineTransform& t) override
    {
        current().transform = t.followedBy (current().transform);
        LowLevelGraphicsSoftwareRenderer::addTransform (t);
    }

    void saveState() override
    {
        states.push_back (current());
        LowLevelGraphicsSoftwareRenderer::saveState();
    }

    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();

        LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    void beginTransparencyLayer (float opacity) override
    {
        ++transparencyLayersBegun;
        states.push_back (current());
        ++current().layers;
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        if (states.size() > 1)
            states.pop_back();

        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
    }

    void setFill (const juce::FillType& f) override
    {
        current().fill = f;
        LowLevelGraphicsSoftwareRenderer::setFill (f);
    }

    void setOpacity (float opacity) override
    {
        current().fill.setOpacity (opacity);
        LowLevelGraphicsSoftwareRenderer::setOpacity (opacity);
    }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        record (p, t);
        LowLevelGraphicsSoftwareRenderer::fillPath (p, t);
    }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        juce::Path p;
        p.addRectangle (r.toFloat());
        record (p, {});
        LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        juce::Path p;
        p.addRectangle (r);
        record (p, {});
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        juce::Path p;

        for (auto& r : list)
            p.addRectangle (r);

        record (p, {});
        LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    void drawLine (const juce::Line<float>& line) override
    {
        // Recorded as a zero-width path along the line.
        juce::Path p;
        p.startNewSubPath (line.getStart());
        p.lineTo (line.getEnd());
        record (p, {});
        LowLevelGraphicsSoftwareRenderer::drawLine (line);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphFills.push_back (current().fill);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    /** The fills whose solid colour (opacity included) is exactly c. */
    std::vector<const RecordedFill*> fillsInColour (juce::Colour c) const
    {
        std::vector<const RecordedFill*> found;

        for (auto& f : fills)
            if (f.fill.isColour() && f.fill.colour == c)
                found.push_back (&f);

        return found;
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        int layers = 0;
    };

    State& current()    { return states.back(); }

    void record (const juce::Path& p, const juce::AffineTransform& t)
    {
        RecordedFill f;
        f.path = p;
        f.transform = t;
        f.devicePath = p;
        f.devicePath.applyTransform (t.followedBy (current().transform));
        f.fill = current().fill;
        f.transparencyLayer = current().layers;
        fills.push_back (std::move (f));
    }

    std::vector<State> states;
};

/** The number of pixels a path covers at least half, rasterised alone. */
inline int countCoveredPixels (const juce::Path& path, const juce::AffineTransform& transform, int size = 200)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (path, transform);
    }

    int count = 0;

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (image.getPixelAt (x, y).getAlpha() >= 128)
                ++count;

    return count;
}

/** True when the path covers the point (in device coordinates). */
inline bool covers (const RecordedFill& f, float x, float y)
{
    return f.devicePath.contains (x, y);
}

} // namespace vesmar::test

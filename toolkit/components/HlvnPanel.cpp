/*
 * Paints a panel background whose look is held in a few flags. Each setter updates its flag and
 * repaints, and paint reads all of them. Edge choices arrive as a bitmask of Edges and are stored
 * as four booleans; getEdges folds them back into the same mask.
 */
#include "toolkit/components/HlvnPanel.h"

namespace hlvn
{

namespace
{
    const juce::Colour panelColour { 0xff181818 };
    const juce::Colour edgeColour  { 0xff3b3b3b };
}

HlvnPanel::HlvnPanel (int edgesToShow)
{
    setEdges (edgesToShow);
}

HlvnPanel::~HlvnPanel() = default;

void HlvnPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Dimming multiplies the brightness by 0.8 before the gradient and the header band are layered
    // on top.
    g.fillAll (dimmed ? panelColour.withMultipliedBrightness (0.8f) : panelColour);

    // A faint lightening towards the bottom, starting below the top sixth or so.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentWhite, 0.0f, 0.15f * (float) h,
                                             juce::Colours::white.withAlpha (0.02f), 0.0f, (float) h,
                                             false));
    // The gradient stays transparent down to 15% of the height, then rises to 2% white at the
    // bottom edge.
    g.fillAll();

    if (showHeaderBand)
    {
        g.setColour (juce::Colours::white.withAlpha (0.04f));
        g.fillRect (0, 0, w, headerBandHeight);
    }

    g.setColour (edgeColour);

    if (showTopEdge)    g.fillRect (0, 0, w, 1);
    if (showLeftEdge)   g.fillRect (0, 0, 2, h);
    // The bottom and right lines sit inside the bounds, at h - 1 and w - 2, so all four lines stay
    // visible.
    if (showBottomEdge) g.fillRect (0, h - 1, w, 1);
    if (showRightEdge)  g.fillRect (w - 2, 0, 2, h);
}

void HlvnPanel::resized()
{
}

void HlvnPanel::setEdges (int edgesToShow)
{
    // Any bits outside the four Edges values are ignored.
    showTopEdge    = (edgesToShow & topEdge) != 0;
    showLeftEdge   = (edgesToShow & leftEdge) != 0;
    showBottomEdge = (edgesToShow & bottomEdge) != 0;
    showRightEdge  = (edgesToShow & rightEdge) != 0;
    repaint();
}

void HlvnPanel::setHeaderBand (bool shouldShow, int bandHeight)
{
    showHeaderBand = shouldShow;
    headerBandHeight = bandHeight;
    repaint();
}

void HlvnPanel::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    repaint();
}

int HlvnPanel::getEdges() const noexcept
{
    return (showTopEdge    ? topEdge    : noEdges)
         | (showLeftEdge   ? leftEdge   : noEdges)
         | (showBottomEdge ? bottomEdge : noEdges)
         | (showRightEdge  ? rightEdge  : noEdges);
}

} // namespace hlvn

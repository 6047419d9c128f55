#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hlvn
{

/** The background of a panel: a dark fill that lightens faintly towards the
    bottom, an optional lighter header band and optional edge lines.

    The top and bottom edge lines are 1 pixel high, the left and right lines
    2 pixels wide, so that a row of panels reads as columns.
*/
class HlvnPanel : public juce::Component
{
public:
    /** The edges a panel can outline; combine them with |. */
    enum Edges
    {
        noEdges     = 0,
        topEdge     = 1 << 0,
        leftEdge    = 1 << 1,
        bottomEdge  = 1 << 2,
        rightEdge   = 1 << 3,
        allEdges    = topEdge | leftEdge | bottomEdge | rightEdge
    };

    /** A panel with the given edge lines, no header band and full brightness. */
    explicit HlvnPanel (int edgesToShow = allEdges);
    ~HlvnPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Chooses the edge lines to draw (a combination of Edges). */
    void setEdges (int edgesToShow);

    /** Shows or hides the lighter band across the top, bandHeight pixels high. */
    void setHeaderBand (bool shouldShow, int bandHeight);

    /** Darkens the background, for a panel whose controls are inactive. */
    void setDimmed (bool shouldBeDimmed);

    /** The edge lines drawn, as a combination of Edges. */
    int getEdges() const noexcept;

    bool isShowingHeaderBand() const noexcept   { return showHeaderBand; }
    int getHeaderBandHeight() const noexcept    { return headerBandHeight; }
    bool isDimmed() const noexcept              { return dimmed; }

private:
    bool showTopEdge = true;
    bool showLeftEdge = true;
    bool showBottomEdge = true;
    bool showRightEdge = true;
    bool showHeaderBand = false;
    int headerBandHeight = 0;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HlvnPanel)
};

} // namespace hlvn

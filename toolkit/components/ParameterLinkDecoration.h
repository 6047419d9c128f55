#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/Palette.h"

namespace hlvn
{

/** A 1-pixel connector drawn between two controls that belong together:
    either one straight line through the middle, or a stepped line that runs
    along one edge to the centre, crosses the component there and continues
    along the opposite edge.
*/
class ParameterLinkDecoration : public juce::Component
{
public:
    enum class Shape
    {
        horizontal,     ///< a straight line across the middle
        vertical,       ///< a straight line down the middle
        steppedDown,    ///< from the top left along the top, down the middle, to the bottom right
        steppedUp       ///< from the bottom left along the bottom, up the middle, to the top right
    };

    explicit ParameterLinkDecoration (Shape shape = Shape::horizontal,
                                      juce::Colour lineColour = darkBackgroundColour);
    ~ParameterLinkDecoration() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void setShape (Shape newShape);
    Shape getShape() const noexcept;

    void setLineColour (juce::Colour newColour);
    juce::Colour getLineColour() const noexcept     { return lineColour; }

private:
    juce::Colour lineColour;
    bool straight = true;
    bool fromTopLeft = true;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterLinkDecoration)
};

} // namespace hlvn

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/Palette.h"

namespace hlvn
{

/** A panel's title: a text label with a 100-pixel bar under its left end.

    The bar keeps its length whatever the component's width; in a component
    narrower than 100 pixels it is cut off at the right edge.
*/
class PanelHeaderLabel : public juce::Component
{
public:
    /** A header showing text in the light text colour, underlined in underlineColour. */
    explicit PanelHeaderLabel (const juce::String& text = {},
                               juce::Colour underlineColour = accentColour);
    ~PanelHeaderLabel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void setText (const juce::String& newText);
    juce::String getText() const;

    void setUnderlineColour (juce::Colour newColour);
    juce::Colour getUnderlineColour() const noexcept    { return underlineColour; }

    /** The label that shows the text, for changing its font or colours. */
    juce::Label& getHeaderLabel() noexcept              { return *headerLabel; }

private:
    std::unique_ptr<juce::Label> headerLabel;
    juce::Colour underlineColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelHeaderLabel)
};

} // namespace hlvn

/*
 * Draws a header from an owned child label plus a bar that the component paints itself. The label
 * is configured once here and ignores clicks. resized keeps the label clear of the bar.
 */
#include "toolkit/components/PanelHeaderLabel.h"

namespace hlvn
{

PanelHeaderLabel::PanelHeaderLabel (const juce::String& text, juce::Colour colour)
    : headerLabel (std::make_unique<juce::Label> ("header", text)),
      underlineColour (colour)
{
    headerLabel->setJustificationType (juce::Justification::centredLeft);
    headerLabel->setBorderSize ({});
    headerLabel->setColour (juce::Label::textColourId, lightTextColour);
    headerLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // Clicks on the text fall through the label to the header and its parent.
    headerLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*headerLabel);
}

PanelHeaderLabel::~PanelHeaderLabel() = default;

void PanelHeaderLabel::paint (juce::Graphics& g)
{
    g.setColour (underlineColour);
    // The bar fills the bottom 2 pixels, the strip the label leaves free.
    g.fillRect (0, getHeight() - 2, 100, 2);
}

void PanelHeaderLabel::resized()
{
    // The label is inset 5 pixels from the left and stops 2 pixels above the bottom, so it never
    // covers the bar.
    headerLabel->setBounds (5, 0, getWidth(), getHeight() - 2);
}

void PanelHeaderLabel::setText (const juce::String& newText)
{
    // The text changes without sending a change message.
    headerLabel->setText (newText, juce::dontSendNotification);
}

juce::String PanelHeaderLabel::getText() const
{
    return headerLabel->getText();
}

void PanelHeaderLabel::setUnderlineColour (juce::Colour newColour)
{
    underlineColour = newColour;
    repaint();
}

} // namespace hlvn

#include "toolkit/components/SubSectionLabel.h"

#include "processor/Palette.h"

namespace hlvn
{

SubSectionLabel::SubSectionLabel (const juce::String& caption)
    : captionLabel (std::make_unique<juce::Label> ("caption", caption))
{
    captionLabel->setJustificationType (juce::Justification::centred);
    captionLabel->setBorderSize ({});
    captionLabel->setColour (juce::Label::textColourId, lightTextColour);
    captionLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    captionLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*captionLabel);
}

SubSectionLabel::~SubSectionLabel() = default;

void SubSectionLabel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto mid = h / 2;
    const auto gap = (w - captionWidth) / 2;

    g.setColour (lightTextColour.withBrightness (0.5f));

    // The arms falling from the top to the middle at each end.
    g.fillRect (0, 0, 2, mid);
    g.fillRect (w - 2, 0, 2, mid);

    // The arms along the middle up to the caption; a component narrower than
    // the caption leaves them no room.
    if (gap > 0)
    {
        g.fillRect (0, mid - 1, gap, 2);
        g.fillRect (w - gap, mid - 1, gap, 2);
    }
}

void SubSectionLabel::resized()
{
    captionLabel->setBounds ((getWidth() - captionWidth) / 2, (getHeight() - captionHeight) / 2,
                             captionWidth, captionHeight);
}

void SubSectionLabel::setCaption (const juce::String& newCaption)
{
    captionLabel->setText (newCaption, juce::dontSendNotification);
}

juce::String SubSectionLabel::getCaption() const
{
    return captionLabel->getText();
}

} // namespace hlvn

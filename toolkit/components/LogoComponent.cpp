/*
 * Draws an owned drawable scaled into the component, placed by a stored alignment and drawn at a
 * stored opacity. The setters replace their value and repaint. paint turns the alignment into a
 * placement and fits the drawable's own bounds into the local bounds on every call, so resizing
 * needs no work.
 */
#include "toolkit/components/LogoComponent.h"

namespace hlvn
{

LogoComponent::LogoComponent (std::unique_ptr<juce::Drawable> logo, int alignmentToUse, float opacityToUse)
    : logoDrawable (std::move (logo)),
      alignment (alignmentToUse),
      opacity (opacityToUse)
{
}

LogoComponent::~LogoComponent() = default;

void LogoComponent::paint (juce::Graphics& g)
{
    // With a null logo the component paints nothing.
    if (logoDrawable == nullptr)
        return;

    // None of the placements asks for stretching, so proportions are kept. A 200 by 50 logo in a
    // 100 by 100 component scales to 100 by 25 and sits centred vertically.
    const auto transform = getPlacement().getTransformToFit (logoDrawable->getDrawableBounds(),
                                                             getLocalBounds().toFloat());
    logoDrawable->draw (g, opacity, transform);
}

void LogoComponent::resized()
{
}

void LogoComponent::setLogo (std::unique_ptr<juce::Drawable> newLogo)
{
    logoDrawable = std::move (newLogo);
    repaint();
}

void LogoComponent::setAlignment (int newAlignment)
{
    alignment = newAlignment;
    repaint();
}

void LogoComponent::setOpacity (float newOpacity)
{
    opacity = newOpacity;
    repaint();
}

juce::RectanglePlacement LogoComponent::getPlacement() const noexcept
{
    switch (alignment)
    {
        case alignLeft:  return juce::RectanglePlacement (juce::RectanglePlacement::xLeft  | juce::RectanglePlacement::yMid);
        case alignRight: return juce::RectanglePlacement (juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid);
        // alignCentre and any value not listed above fall through to centred.
        default:         return juce::RectanglePlacement (juce::RectanglePlacement::centred);
    }
}

} // namespace hlvn

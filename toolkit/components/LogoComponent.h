#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hlvn
{

/** Shows a logo scaled to fit the component with its proportions kept,
    centred vertically and pushed to the left, to the right or centred.
*/
class LogoComponent : public juce::Component
{
public:
    /** Horizontal placement; any value other than alignLeft and alignRight centres the logo. */
    enum Alignment
    {
        alignLeft   = 0,
        alignRight  = 1,
        alignCentre = 2
    };

    /** Shows logo (which the component then owns) with the given placement and opacity. */
    explicit LogoComponent (std::unique_ptr<juce::Drawable> logo,
                            int alignment = alignCentre,
                            float opacity = 1.0f);
    ~LogoComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Replaces the logo; a null logo leaves the component blank. */
    void setLogo (std::unique_ptr<juce::Drawable> newLogo);
    juce::Drawable* getLogo() const noexcept    { return logoDrawable.get(); }

    void setAlignment (int newAlignment);
    int getAlignment() const noexcept           { return alignment; }

    void setOpacity (float newOpacity);
    float getOpacity() const noexcept           { return opacity; }

private:
    std::unique_ptr<juce::Drawable> logoDrawable;
    int alignment = alignCentre;
    float opacity = 1.0f;

    juce::RectanglePlacement getPlacement() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoComponent)
};

} // namespace hlvn

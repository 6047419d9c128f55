#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hlvn
{

/** The caption of a group of controls inside a panel: a 60 x 18 caption in
    the middle, with a bracket at each end that falls from the top to the
    middle and turns inwards up to the caption.
*/
class SubSectionLabel : public juce::Component
{
public:
    static constexpr int captionWidth = 60;
    static constexpr int captionHeight = 18;

    explicit SubSectionLabel (const juce::String& caption = {});
    ~SubSectionLabel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void setCaption (const juce::String& newCaption);
    juce::String getCaption() const;

    /** The label that shows the caption, for changing its font or colours. */
    juce::Label& getCaptionLabel() noexcept     { return *captionLabel; }

private:
    std::unique_ptr<juce::Label> captionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubSectionLabel)
};

} // namespace hlvn

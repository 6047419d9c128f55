#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hlvn
{

/** A framed list of the presets in a folder, with a header strip and a
    close button that hides the selector.

    The folder is scanned on the selector's own background thread, so a large
    or slow folder never stalls the interface; the list fills in as files are
    found. Picking a row (click or return key) calls onPresetChosen.
*/
class PresetSelectorComponent : public juce::Component,
                                public juce::Button::Listener
{
public:
    /** Lists the files in presetsFolder whose names match filePattern (for
        instance "*.vpst"), each shown by its name without the extension.
    */
    PresetSelectorComponent (const juce::File& presetsFolder, const juce::String& filePattern);
    ~PresetSelectorComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Called on the message thread with the preset file the user picked. */
    std::function<void (const juce::File&)> onPresetChosen;

    /** Scans the folder again, for instance after a preset was saved. */
    void rescan();

    /** The presets found so far, in the order shown. */
    int getNumPresets() const;
    juce::File getPreset (int index) const;

    /** The button in the header strip that hides the selector. */
    juce::Button& getCloseButton() noexcept                 { return *closeButton; }

    /** The list that fills the area below the header strip. */
    juce::ListBox& getContentComponent() noexcept           { return *contentComponent; }

    /** The thread that scans the folder; other time-slice clients may share it. */
    juce::TimeSliceThread& getBackgroundThread() noexcept   { return backgroundThread; }

private:
    class PresetList;

    juce::TimeSliceThread backgroundThread { "Preset scanner" };
    std::unique_ptr<juce::ListBox> contentComponent;
    std::unique_ptr<PresetList> extraChild;     // feeds contentComponent with the folder's files
    std::unique_ptr<juce::Button> closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelectorComponent)
};

} // namespace hlvn

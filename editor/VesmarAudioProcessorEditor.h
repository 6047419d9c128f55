#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/ControlAttachment.h"
#include "editor/desktop/EditorDesktop.h"
#include "editor/EditorLayout.h"
#include "editor/desktop/NativeEditorDesktop.h"
#include "editor/presets/PresetLibrary.h"
#include "editor/controls/VesmarPad.h"
#include "toolkit/looks/HVLook.h"
#include "toolkit/looks/HVBipolarLook.h"
#include "toolkit/knob/HlvnKnob.h"

class VesmarAudioProcessor;

/**
    The plug-in's window: a fixed 480 by 600 component with the preset row,
    the XY pad between its randomise buttons, the trajectory switch and the
    knobs. The host's wrapper builds a new one on every open.

    Its buttons randomise the engine, step through, list and save presets and
    open the main menu; a 100 ms timer keeps the current preset's name on
    screen. Everything here runs on the message thread.

    Members are destroyed in reverse declaration order: each attachment,
    declared right after its control, goes before that control, and the two
    looks outlive every child.
*/
class VesmarAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Button::Listener,
                                   public juce::Timer
{
public:
    explicit VesmarAudioProcessorEditor (VesmarAudioProcessor& processor);
    ~VesmarAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    //==============================================================================
    /** An image button showing `normal` at rest and `alternate` while pressed
        or toggled on; the button keeps its own copies of both. */
    static std::unique_ptr<juce::DrawableButton> createImageButton (const juce::Drawable* normal,
                                                                    const juce::Drawable* alternate);

    /** A rotary knob without a value box, in the accent colour. */
    static std::unique_ptr<hlvn::HlvnKnob> createKnob();

    /** A centred, non-editable caption in the light text colour. */
    static std::unique_ptr<juce::Label> createLabel (const juce::String& text);

    /** The bar that joins the trajectory randomiser to the trajectory switch,
        from the centre of one to the centre of the other. */
    juce::Rectangle<float> getConnectorBounds() const;

    //==============================================================================
    // Presets. The current preset's name and file live in the processor, which
    // outlives the editor; the label follows the name at the next timer tick.

    /** The presets in the presets folder, read afresh on every call. */
    juce::StringArray getPresetNames() const;

    /** Loads the preset after the current one, the first after the last one,
        and the first when the current one is not listed; one that cannot be
        loaded is passed over for the one after it. */
    void loadNextPreset();

    /** Loads the preset before the current one, the last before the first one,
        and the first when the current one is not listed; one that cannot be
        loaded is passed over for the one before it (after it, from an unlisted
        current one). */
    void loadPreviousPreset();

    /** Lists the presets in a menu on the preset box, the current one in the
        accent colour, every one enabled, and loads the one chosen; one that
        cannot be loaded changes nothing. Reads no preset file to build the
        list. */
    void showPresetMenu();

    /** Loads the preset listed as names[index]: the engine settings, the
        parameters and, as the current preset, its name and file. A file that
        cannot be read or is refused changes nothing. */
    void loadPreset (juce::StringArray names, int index);

    /** Asks for a file name and saves the parameters and engine settings there
        as a preset, which becomes the current one. The file is the folder
        chosen joined with the name given, whatever characters it holds. A
        preset that is not saved (a name that cannot be a file's, too long for
        the disk, a full disk, a folder that cannot be written) is written
        nowhere, leaves any file it would have replaced as it was, and the user
        is told which file and why; the current preset stays as it was. Without
        a presets folder, does nothing. */
    void savePresetAs();

    //==============================================================================
    /** Appends the main menu's items: the four commands, then the version line. */
    void buildMainMenu (juce::PopupMenu& menu) const;

    /** The main menu's item ids. */
    enum MainMenuItem
    {
        reseedItem = 1,
        userGuideItem = 2,
        openPresetsDirectoryItem = 3,
        goToCrashLogItem = 4,
        versionItem = -10
    };

    //==============================================================================
    /** Where menus, dialogs, the file manager and the browser are asked for;
        tests give their own. The desktop must outlive the editor's use of it. */
    void setDesktop (EditorDesktop& newDesktop) noexcept     { desktop = &newDesktop; }

    /** The folder the preset commands work in, and the calls that write its
        files: the presets folder and the system's own calls unless a test
        gives others. */
    void setPresetsDirectory (const juce::File& directory, FileSystemCalls& calls = FileSystemCalls::ofSystem())
    {
        presets = PresetLibrary (directory, calls);
    }

private:
    /** Adds a button that springs back after a click and reports it here. */
    void addSpringButton (juce::DrawableButton& button);

    /** Shows the main menu on its button and runs the command chosen. */
    void showMainMenu();
    void runMainMenuCommand (int itemId);

    /** Tries the candidates of the list in turn and loads the first that loads. */
    void loadFirstLoadable (const PresetLibrary::List& list, const juce::Array<int>& candidates);

    /** The command behind the button. */
    void runButtonCommand (juce::Button* button);

    /** Tells the user that the preset they asked to save was not saved. */
    void tellPresetNotSaved (const juce::String& message);

    /** Loads the file as the preset of that name; false, with nothing changed,
        when it cannot be read or is refused. Throws nothing. */
    bool loadPresetFile (const juce::String& name, const juce::File& file);

    VesmarAudioProcessor& processor;

    hlvn::HVLook look;
    hlvn::HVBipolarLook bipolarLook;
    const EditorLayout layout;

    std::unique_ptr<juce::DrawableButton> trajectoryButton;
    std::unique_ptr<ControlAttachment> trajectoryAttachment;
    std::unique_ptr<juce::DrawableButton> trajectoryRandomButton;
    std::unique_ptr<juce::DrawableButton> generateWorldButton;
    std::unique_ptr<juce::DrawableButton> topLeftButton, topRightButton, bottomLeftButton, bottomRightButton;

    std::unique_ptr<hlvn::HlvnKnob> inGainKnob;
    std::unique_ptr<ControlAttachment> inGainAttachment;
    std::unique_ptr<hlvn::HlvnKnob> outGainKnob;
    std::unique_ptr<ControlAttachment> outGainAttachment;
    std::unique_ptr<hlvn::HlvnKnob> dryWetKnob;
    std::unique_ptr<ControlAttachment> dryWetAttachment;
    std::unique_ptr<hlvn::HlvnKnob> xTrajAmountKnob;
    std::unique_ptr<ControlAttachment> xTrajAmountAttachment;
    std::unique_ptr<hlvn::HlvnKnob> xTrajRangeKnob;
    std::unique_ptr<ControlAttachment> xTrajRangeAttachment;
    std::unique_ptr<hlvn::HlvnKnob> yTrajAmountKnob;
    std::unique_ptr<ControlAttachment> yTrajAmountAttachment;
    std::unique_ptr<hlvn::HlvnKnob> yTrajRangeKnob;
    std::unique_ptr<ControlAttachment> yTrajRangeAttachment;

    std::unique_ptr<VesmarPad> pad;

    // Background art, painted by the editor rather than added as children.
    std::unique_ptr<juce::Drawable> headerPanel, padPanel, knobsPanel;

    std::unique_ptr<juce::Label> xLabel, rangeLabel, speedLabel, yLabel, inLabel, outLabel, mixLabel;

    std::unique_ptr<juce::DrawableButton> previousButton, nextButton;
    std::unique_ptr<juce::DrawableButton> presetBoxButton;
    std::unique_ptr<juce::Label> presetNameLabel;
    std::unique_ptr<juce::DrawableButton> saveButton;
    std::unique_ptr<juce::DrawableButton> menuButton;

    std::unique_ptr<juce::Drawable> makerIcon, productLogo;

    // The commands' surroundings: where they ask the user and where presets live.
    NativeEditorDesktop nativeDesktop;
    EditorDesktop* desktop = &nativeDesktop;
    PresetLibrary presets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarAudioProcessorEditor)
};

#include "editor/VesmarAudioProcessorEditor.h"

#include "editor/presets/PresetSaveMessage.h"
#include "editor/UserGuide.h"
#include "processor/crash/CrashLog.h"
#include "processor/Palette.h"
#include "processor/PresetsLocation.h"
#include "processor/ProductConstants.h"
#include "processor/VesmarAudioProcessor.h"
#include "BinaryData.h"

namespace
{
    std::unique_ptr<juce::Drawable> makeDrawable (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    #define VESMAR_ART(name) makeDrawable (BinaryData::name, BinaryData::name##Size)

    std::unique_ptr<juce::DrawableButton> makeButton (std::unique_ptr<juce::Drawable> normal,
                                                      std::unique_ptr<juce::Drawable> alternate)
    {
        // The button copies both drawables; these go when this returns.
        return VesmarAudioProcessorEditor::createImageButton (normal.get(), alternate.get());
    }

    std::unique_ptr<juce::DrawableButton> makeButton (std::unique_ptr<juce::Drawable> art)
    {
        return VesmarAudioProcessorEditor::createImageButton (art.get(), art.get());
    }
}

//==============================================================================
VesmarAudioProcessorEditor::VesmarAudioProcessorEditor (VesmarAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      look (&p.uiScale),
      bipolarLook (&p.uiScale),
      presets (getPresetsDirectory())
{
    // Every text and popup menu of the plug-in resolves its typeface through
    // the default look, so it must be in place before any child exists.
    juce::Desktop::getInstance().setDefaultLookAndFeel (&look);
    setLookAndFeel (&look);

    auto& parameters = processor.parameters;

    // Children in z-order: a later one lies above an earlier one.
    generateWorldButton = makeButton (VESMAR_ART (GenerateWorldButtonOff_svg), VESMAR_ART (GenerateWorldButtonOn_svg));
    addSpringButton (*generateWorldButton);

    topLeftButton = makeButton (VESMAR_ART (TopLeftButtonOff_svg), VESMAR_ART (TopLeftButtonOn_svg));
    addSpringButton (*topLeftButton);

    topRightButton = makeButton (VESMAR_ART (TopRightButtonOff_svg), VESMAR_ART (TopRightButtonOn_svg));
    addSpringButton (*topRightButton);

    bottomLeftButton = makeButton (VESMAR_ART (BottomLeftButtonOff_svg), VESMAR_ART (BottomLeftButtonOn_svg));
    addSpringButton (*bottomLeftButton);

    bottomRightButton = makeButton (VESMAR_ART (BottomRightButtonOff_svg), VESMAR_ART (BottomRightButtonOn_svg));
    addSpringButton (*bottomRightButton);

    // The trajectory switch stays on after a click and follows the parameter.
    trajectoryButton = makeButton (VESMAR_ART (TrajectoryButtonOff_svg), VESMAR_ART (TrajectoryButtonOn_svg));
    trajectoryButton->setClickingTogglesState (true);
    addAndMakeVisible (*trajectoryButton);
    trajectoryAttachment = std::make_unique<ControlAttachment> (*parameters.getParameter ("trajectory"), *trajectoryButton);

    trajectoryRandomButton = makeButton (VESMAR_ART (TrajectoryRandomButtonOff_svg), VESMAR_ART (TrajectoryRandomButtonOn_svg));
    addSpringButton (*trajectoryRandomButton);

    auto addKnob = [this, &parameters] (std::unique_ptr<hlvn::HlvnKnob>& knob,
                                        std::unique_ptr<ControlAttachment>& attachment,
                                        const char* parameterID,
                                        juce::LookAndFeel* knobLook)
    {
        knob = createKnob();
        addAndMakeVisible (*knob);

        if (knobLook != nullptr)
            knob->setLookAndFeel (knobLook);

        // The attachment takes over range, step and skew from the parameter
        // and makes a double-click return the knob to the parameter's default.
        attachment = std::make_unique<ControlAttachment> (*parameters.getParameter (parameterID), *knob);
    };

    addKnob (inGainKnob, inGainAttachment, "in_gain", nullptr);
    addKnob (outGainKnob, outGainAttachment, "out_gain", nullptr);
    addKnob (dryWetKnob, dryWetAttachment, "dry_wet", &bipolarLook);
    addKnob (xTrajAmountKnob, xTrajAmountAttachment, "x_traj_amount", nullptr);
    addKnob (xTrajRangeKnob, xTrajRangeAttachment, "x_traj_range", nullptr);
    addKnob (yTrajAmountKnob, yTrajAmountAttachment, "y_traj_amount", nullptr);
    addKnob (yTrajRangeKnob, yTrajRangeAttachment, "y_traj_range", nullptr);

    pad = std::make_unique<VesmarPad> (parameters.getParameter ("x_pos"),
                                       parameters.getParameter ("y_pos"),
                                       &processor);
    addAndMakeVisible (*pad);

    headerPanel = VESMAR_ART (HeaderPanel_svg);
    padPanel = VESMAR_ART (PadPanel_svg);
    knobsPanel = VESMAR_ART (KnobsPanel_svg);

    auto addCaption = [this] (std::unique_ptr<juce::Label>& label, const char* text, float fontHeight)
    {
        label = createLabel (text);
        label->setColour (juce::Label::textColourId, accentColour);
        label->setFont (juce::Font (fontHeight));
        addAndMakeVisible (*label);
    };

    addCaption (xLabel, "X", 20.0f);
    addCaption (rangeLabel, "RANGE", 16.0f);
    addCaption (speedLabel, "SPEED", 16.0f);
    addCaption (yLabel, "Y", 20.0f);
    addCaption (inLabel, "I", 16.0f);
    addCaption (outLabel, "O", 16.0f);
    addCaption (mixLabel, "MIX", 16.0f);

    previousButton = makeButton (VESMAR_ART (Previous_Button_Off_svg), VESMAR_ART (Previous_Button_On_svg));
    addSpringButton (*previousButton);

    nextButton = makeButton (VESMAR_ART (Next_Button_Off_svg), VESMAR_ART (Next_Button_On_svg));
    addSpringButton (*nextButton);

    presetBoxButton = makeButton (VESMAR_ART (PresetNameDisplay_svg));
    presetBoxButton->setButtonStyle (juce::DrawableButton::ImageStretched);
    addSpringButton (*presetBoxButton);

    // Drawn over the box; a click on the name goes through to the box.
    presetNameLabel = createLabel ({});
    presetNameLabel->setColour (juce::Label::textColourId, darkBackgroundColour);
    presetNameLabel->setFont (juce::Font (16.0f));
    presetNameLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*presetNameLabel);

    saveButton = makeButton (VESMAR_ART (DiskIco_svg));
    addSpringButton (*saveButton);

    menuButton = makeButton (VESMAR_ART (ConfigIco_svg));
    addSpringButton (*menuButton);

    makerIcon = VESMAR_ART (HV_Icon_svg);
    productLogo = VESMAR_ART (VesmarLogo_svg);
    makerIcon->replaceColour (juce::Colours::white, lightTextColour);
    productLogo->replaceColour (juce::Colours::white, lightTextColour);

    setSize (layout.width, layout.height);

    startTimer (100);
}

#undef VESMAR_ART

VesmarAudioProcessorEditor::~VesmarAudioProcessorEditor()
{
    // The members go in reverse order of declaration, the looks last. The
    // editor lets go of its own look first, so that look is no longer in use
    // by any component when it goes. The process-wide default is left as it
    // is: the framework holds it weakly and falls back to its own look.
    setLookAndFeel (nullptr);
}

//==============================================================================
void VesmarAudioProcessorEditor::addSpringButton (juce::DrawableButton& button)
{
    button.setClickingTogglesState (false);
    button.addListener (this);
    addAndMakeVisible (button);
}

std::unique_ptr<juce::DrawableButton> VesmarAudioProcessorEditor::createImageButton (const juce::Drawable* normal,
                                                                                     const juce::Drawable* alternate)
{
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);

    // Normal art at rest and under the mouse; the alternate art while pressed
    // and while toggled on.
    button->setImages (normal, nullptr, alternate, nullptr,
                       alternate, nullptr, alternate, nullptr);
    button->setEdgeIndent (0);
    button->setWantsKeyboardFocus (false);
    button->setClickingTogglesState (true);
    return button;
}

std::unique_ptr<hlvn::HlvnKnob> VesmarAudioProcessorEditor::createKnob()
{
    auto knob = std::make_unique<hlvn::HlvnKnob>();
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setRange (0.0, 1.0, 0.001);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setColour (juce::Slider::backgroundColourId, darkBackgroundColour.withAlpha (0.0f));
    knob->setColour (juce::Slider::rotarySliderFillColourId, accentColour);
    knob->setWantsKeyboardFocus (false);
    return knob;
}

std::unique_ptr<juce::Label> VesmarAudioProcessorEditor::createLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    label->setColour (juce::Label::textColourId, lightTextColour);
    label->setColour (juce::Label::backgroundColourId, darkBackgroundColour.withAlpha (0.0f));
    label->setEditable (false, false, false);
    label->setWantsKeyboardFocus (false);
    label->setJustificationType (juce::Justification::centred);
    label->setText (text, juce::dontSendNotification);
    label->setFont (juce::Font (10.0f));
    return label;
}

//==============================================================================
void VesmarAudioProcessorEditor::resized()
{
    pad->setBounds (layout.padBounds);

    xTrajAmountKnob->setBounds (layout.xTrajAmountBounds);
    xTrajRangeKnob->setBounds (layout.xTrajRangeBounds);
    yTrajAmountKnob->setBounds (layout.yTrajAmountBounds);
    yTrajRangeKnob->setBounds (layout.yTrajRangeBounds);

    xLabel->setBounds (layout.xLabelBounds);
    rangeLabel->setBounds (layout.rangeLabelBounds);
    speedLabel->setBounds (layout.speedLabelBounds);
    yLabel->setBounds (layout.yLabelBounds);

    trajectoryButton->setBounds (layout.trajectoryBounds);

    inGainKnob->setBounds (layout.inGainBounds);
    outGainKnob->setBounds (layout.outGainBounds);
    dryWetKnob->setBounds (layout.dryWetBounds);

    inLabel->setBounds (layout.inLabelBounds);
    outLabel->setBounds (layout.outLabelBounds);
    mixLabel->setBounds (layout.mixLabelBounds);

    generateWorldButton->setBounds (layout.generateWorldBounds);
    trajectoryRandomButton->setBounds (layout.trajectoryRandomBounds);

    topLeftButton->setBounds (layout.topLeftBounds);
    topRightButton->setBounds (layout.topRightBounds);
    bottomLeftButton->setBounds (layout.bottomLeftBounds);
    bottomRightButton->setBounds (layout.bottomRightBounds);

    presetBoxButton->setBounds (layout.presetBoxBounds);
    presetNameLabel->setBounds (layout.presetBoxBounds);
    previousButton->setBounds (layout.previousBounds);
    nextButton->setBounds (layout.nextBounds);
    menuButton->setBounds (layout.menuBounds);
    saveButton->setBounds (layout.saveBounds);
}

juce::Rectangle<float> VesmarAudioProcessorEditor::getConnectorBounds() const
{
    const auto from = trajectoryRandomButton->getBounds();
    const auto to = trajectoryButton->getBounds();
    const auto x = (float) (from.getX() + from.getWidth() / 2 - 1);
    const auto y = (float) (from.getY() + from.getHeight() / 2);
    const auto bottom = (float) (to.getY() + to.getHeight() / 2);
    return { x, y, 2.0f, bottom - y };
}

void VesmarAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setColour (windowFrameColour);
    g.fillRect (layout.bounds);

    g.setColour (juce::Colours::black);
    g.fillRect (layout.inner);

    headerPanel->drawWithin (g, layout.header.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    makerIcon->drawWithin (g, layout.makerIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    productLogo->drawWithin (g, layout.logoBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    padPanel->drawWithin (g, layout.padPanelBounds.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    knobsPanel->drawWithin (g, layout.knobsPanelBounds.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    // Painted before the children, so both buttons lie over the bar's ends.
    g.setColour (darkBackgroundColour);
    g.fillRect (getConnectorBounds());
}

//==============================================================================
void VesmarAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // A click comes from the host's event loop, which must never see an
    // exception: a command that fails (an allocation, say) does nothing, and
    // the commands that change state change it whole or not at all.
    try
    {
        runButtonCommand (button);
    }
    catch (...)
    {
    }
}

void VesmarAudioProcessorEditor::runButtonCommand (juce::Button* button)
{
    if (button == generateWorldButton.get())            processor.randomizeAll();
    else if (button == trajectoryRandomButton.get())    processor.parameterRandomizer.randomize();
    else if (button == topLeftButton.get())             processor.randomizeChain (0);
    else if (button == topRightButton.get())            processor.randomizeChain (1);
    else if (button == bottomLeftButton.get())          processor.randomizeChain (2);
    else if (button == bottomRightButton.get())         processor.randomizeChain (3);
    else if (button == presetBoxButton.get())           showPresetMenu();
    else if (button == previousButton.get())            loadPreviousPreset();
    else if (button == nextButton.get())                loadNextPreset();
    else if (button == saveButton.get())                savePresetAs();
    else if (button == menuButton.get())                showMainMenu();
}

void VesmarAudioProcessorEditor::timerCallback()
{
    // The only place that changes the label: the preset commands, and the host
    // restoring its state, change only the processor's name.
    const auto name = processor.currentPreset.getName();

    if (presetNameLabel->getText() != name)
        presetNameLabel->setText (name, juce::dontSendNotification);
}

//==============================================================================
void VesmarAudioProcessorEditor::buildMainMenu (juce::PopupMenu& menu) const
{
    menu.addItem (reseedItem, "RESEED");
    menu.addItem (userGuideItem, "USER GUIDE");
    menu.addItem (openPresetsDirectoryItem, "OPEN PRESETS DIRECTORY");
    menu.addItem (goToCrashLogItem, "GO TO CRASH LOG");
    menu.addItem (versionItem, (pluginProductName + " " + pluginVersionString).toUpperCase(), false);
}

void VesmarAudioProcessorEditor::showMainMenu()
{
    juce::PopupMenu menu;
    buildMainMenu (menu);

    const auto options = juce::PopupMenu::Options().withTargetComponent (menuButton.get())
                                                   .withItemThatMustBeVisible (1)
                                                   .withMinimumWidth (40)
                                                   .withMaximumNumColumns (0)
                                                   .withStandardItemHeight (0);

    runMainMenuCommand (desktop->showMenu (menu, options));
}

void VesmarAudioProcessorEditor::runMainMenuCommand (int itemId)
{
    switch (itemId)
    {
        case reseedItem:
            // Only later randomisations notice: no setting changes now.
            processor.random.setSeedRandomly();
            processor.parameterRandomizer.reseed();
            break;

        case userGuideItem:
            desktop->openInBrowser (UserGuide::getPage());
            break;

        case openPresetsDirectoryItem:
            if (presets.getDirectory() != juce::File())
                desktop->revealToUser (presets.getDirectory());

            break;

        case goToCrashLogItem:
        {
            // Opening the log writes a header and the system information, so
            // the file exists even when nothing ever crashed. Without an
            // application-data folder there is no log to show.
            const auto path = CrashLog::getCrashLogPath();

            if (path.isNotEmpty())
                desktop->revealToUser (juce::File (path));

            break;
        }

        default:
            break;
    }
}

//==============================================================================
juce::StringArray VesmarAudioProcessorEditor::getPresetNames() const
{
    return presets.getPresetNames();
}

void VesmarAudioProcessorEditor::loadNextPreset()
{
    const auto list = presets.getPresetList();
    loadFirstLoadable (list, PresetLibrary::candidatesAfter (list.names, processor.currentPreset.getName()));
}

void VesmarAudioProcessorEditor::loadPreviousPreset()
{
    const auto list = presets.getPresetList();
    loadFirstLoadable (list, PresetLibrary::candidatesBefore (list.names, processor.currentPreset.getName()));
}

void VesmarAudioProcessorEditor::loadFirstLoadable (const PresetLibrary::List& list, const juce::Array<int>& candidates)
{
    // A file that cannot be loaded is passed over rather than ending the way
    // there; once round, nothing loads and nothing changes.
    for (const auto index : candidates)
        if (loadPresetFile (list.names[index], list.files[index]))
            return;
}

void VesmarAudioProcessorEditor::showPresetMenu()
{
    const auto current = processor.currentPreset.getName();
    const auto list = presets.getPresetList();
    const auto& names = list.names;

    if (names.isEmpty())
        return;

    juce::PopupMenu menu;

    // Only names: no file is read to build the list. Whether an entry loads is
    // found out when it is chosen, and one that does not changes nothing.
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == current)
            menu.addColouredItem (i + 1, names[i], accentColour, true, false);
        else
            menu.addItem (i + 1, names[i], true, false);
    }

    const auto options = juce::PopupMenu::Options().withTargetComponent (presetBoxButton.get())
                                                   .withItemThatMustBeVisible (1)
                                                   .withMinimumWidth (40)
                                                   .withMaximumNumColumns (4)
                                                   .withStandardItemHeight (0);

    // The list that was shown is the one loaded from, whatever the folder holds by now.
    const auto result = desktop->showMenu (menu, options);

    if (result > 0 && result <= names.size())
        loadPresetFile (names[result - 1], list.files[result - 1]);
}

void VesmarAudioProcessorEditor::loadPreset (juce::StringArray names, int index)
{
    if (juce::isPositiveAndBelow (index, names.size()))
        loadPresetFile (names[index], presets.getPresetFile (names[index]));
}

bool VesmarAudioProcessorEditor::loadPresetFile (const juce::String& name, const juce::File& file)
{
    // Read and screened like any input from outside; the processor refuses
    // what it could not save again, and whatever fails changes nothing.
    try
    {
        const auto preset = PresetLibrary::readPresetFile (file);

        // The same rules as a restored host state, except that a preset's name is
        // the name its file is listed by: any "Metadata" child is carried along
        // like any other.
        return preset != nullptr
            && processor.applyPresetTree (juce::ValueTree::fromXml (*preset), name, file.getFullPathName());
    }
    catch (...)
    {
        return false;
    }
}

void VesmarAudioProcessorEditor::savePresetAs()
{
    // Without a presets folder (see UserApplicationData) there is nowhere to
    // save, and a dialog with nowhere to start would start in the home folder.
    if (presets.getDirectory() == juce::File())
        return;

    const auto choice = desktop->chooseFileToSave ("Save Preset", presets.getDirectory(), getPresetFilePattern());

    if (! choice.has_value() || choice->name.isEmpty())
        return;

    // The preset goes into the folder chosen, under the name given: no
    // character of the name takes it anywhere else.
    const auto fileName = PresetLibrary::fileNameFor (choice->name);

    if (fileName.isEmpty())
    {
        tellPresetNotSaved (PresetSaveMessage::forRefusedName (choice->name));
        return;
    }

    const auto chosen = PresetLibrary::fileIn (choice->folder, choice->name);
    const auto file = PresetLibrary::getSaveTarget (PresetLibrary::fileIn (choice->folder, fileName));

    if ((size_t) file.getFileName().getNumBytesAsUTF8() > PresetLibrary::getMaxFileNameBytes (choice->folder))
    {
        tellPresetNotSaved (PresetSaveMessage::forLongName (file.getFileName()));
        return;
    }

    // A dialog that asked about the name as typed asked about this file only
    // when the name needed no change; any other file that exists is asked
    // about here, so no preset is replaced without the user's word.
    const auto alreadyAsked = choice->overwriteConfirmed && file == chosen;

    if (! alreadyAsked && file.exists() && ! desktop->confirmOverwrite (file))
        return;

    const auto preset = processor.createStateTree (false).createXml();

    if (preset == nullptr)
        return;

    const auto written = presets.savePreset (*preset, file);

    if (written)
        processor.currentPreset.set (presets.getNameOf (file), file.getFullPathName());
    else
        tellPresetNotSaved (PresetSaveMessage::forFailedWrite (file, written.getError(),
                                                               file.getParentDirectory() == presets.getDirectory()));
}

void VesmarAudioProcessorEditor::tellPresetNotSaved (const juce::String& message)
{
    // The current preset stays what it was, and so does the name on screen.
    desktop->showWarning (PresetSaveMessage::getTitle(), message);
}

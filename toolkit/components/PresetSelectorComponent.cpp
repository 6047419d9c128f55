/*
 * Shows a folder's preset files in a list box, with a close button in a 16-pixel header strip. A
 * nested list model owns a wildcard filter and a directory contents list that scans on the
 * component's background thread; each scan report refreshes the list box. A click or Return on a
 * row passes that file to onPresetChosen, read through a reference, so a callback assigned later
 * still takes effect. Construction wires model, list box and button before starting the thread,
 * and destruction stops the thread first.
 */
#include "toolkit/components/PresetSelectorComponent.h"

#include "processor/Palette.h"

namespace hlvn
{

//==============================================================================
/** The rows of the selector's list: the folder's matching files, kept up to
    date by a directory scan that runs on the selector's background thread.
*/
class PresetSelectorComponent::PresetList : public juce::ListBoxModel,
                                            private juce::ChangeListener
{
public:
    // The callback is held by reference to the owner's member, so that member must outlive this
    // list; it may be assigned after construction.
    PresetList (juce::ListBox& listToFeed, juce::TimeSliceThread& scanThread,
                const juce::File& folder, const juce::String& pattern,
                std::function<void (const juce::File&)>& chosenCallback)
        : listBox (listToFeed),
          onChosen (chosenCallback),
          filter (pattern, {}, "Presets"),
          contents (&filter, scanThread)
    {
        // The listener is registered before setDirectory, so no report from the first scan is
        // missed.
        contents.addChangeListener (this);
        // Only files are listed, no folders. The scan work is queued on the thread and runs once
        // the owner starts it.
        contents.setDirectory (folder, false, true);
    }

    ~PresetList() override
    {
        // Unregistering here means no report reaches a destroyed list.
        contents.removeChangeListener (this);
    }

    void rescan()                           { contents.refresh(); }
    // The row count grows as the scan finds files, so during a scan it can be lower than the
    // folder's real count.
    int getNumRows() override               { return contents.getNumFiles(); }
    juce::File getFile (int row) const      { return contents.getFile (row); }

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override
    {
        const auto file = contents.getFile (row);

        // A row beyond the current contents yields an empty File and draws nothing; this covers a
        // list that has shrunk before the box's next update.
        if (file == juce::File())
            return;

        g.setColour (isSelected ? accentColour : lightTextColour);
        g.setFont ((float) height * 0.6f);
        g.drawFittedText (file.getFileNameWithoutExtension(), 6, 0, width - 12, height,
                          juce::Justification::centredLeft, 1);
    }

    void listBoxItemClicked (int row, const juce::MouseEvent&) override     { choose (row); }
    void returnKeyPressed (int row) override                                { choose (row); }

private:
    juce::ListBox& listBox;
    std::function<void (const juce::File&)>& onChosen;
    juce::WildcardFileFilter filter;
    juce::DirectoryContentsList contents;

    void choose (int row)
    {
        const auto file = contents.getFile (row);

        // Nothing happens for an out-of-range row or when no callback is set.
        if (file != juce::File() && onChosen != nullptr)
            onChosen (file);
    }

    // The scan reports on the message thread whenever it has found files.
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // updateContent re-reads the row count; repaint redraws rows whose files may have changed.
        listBox.updateContent();
        listBox.repaint();
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetList)
};

//==============================================================================
namespace
{
    std::unique_ptr<juce::Button> makeCloseButton()
    {
        juce::Path cross;
        // The cross is two diagonals in a unit square; setShape below scales it to the button
        // while keeping its proportions.
        cross.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.18f);
        cross.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.18f);

        // The colours are for the button's normal, hovered and pressed states.
        auto button = std::make_unique<juce::ShapeButton> ("close", lightTextColour,
                                                           juce::Colours::white, accentColour);
        button->setShape (cross, false, true, false);
        button->setBorderSize (juce::BorderSize<int> (3));
        button->setTooltip ("Close");
        return button;
    }
}

PresetSelectorComponent::PresetSelectorComponent (const juce::File& presetsFolder,
                                                  const juce::String& filePattern)
    : contentComponent (std::make_unique<juce::ListBox> ("presets")),
      closeButton (makeCloseButton())
{
    // The model is created after the list box because it keeps a reference to it. It is handed the
    // thread before that thread starts.
    extraChild = std::make_unique<PresetList> (*contentComponent, backgroundThread,
                                               presetsFolder, filePattern, onPresetChosen);

    contentComponent->setModel (extraChild.get());
    contentComponent->setColour (juce::ListBox::backgroundColourId, darkBackgroundColour);
    contentComponent->setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*contentComponent);

    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    // The thread starts last, once the model is wired in, so every scan report finds a ready list
    // box.
    backgroundThread.startThread();
}

PresetSelectorComponent::~PresetSelectorComponent()
{
    // No scan may still be running while the list it feeds is torn down.
    backgroundThread.stopThread (5000);

    // The list box outlives the model that feeds it: leave it without one.
    contentComponent->setModel (nullptr);
}

void PresetSelectorComponent::paint (juce::Graphics& g)
{
    g.setColour (darkBackgroundColour);
    // The header strip lies inside the 2-pixel frame and is 16 pixels tall, the same strip resized
    // carves off.
    g.fillRect (2, 2, getWidth() - 4, 16);

    g.setColour (frameColour);
    g.drawRect (getLocalBounds(), 2);
}

void PresetSelectorComponent::resized()
{
    auto area = getLocalBounds().reduced (2);
    auto header = area.removeFromTop (16);

    contentComponent->setBounds (area);
    // The button is 14 pixels wide near the header's right end, trimmed 1 pixel at the top and
    // bottom. In a selector 200 pixels wide the header ends at x 198, so the button spans x 182 to
    // 196.
    closeButton->setBounds (header.withLeft (header.getRight() - 16).withWidth (14).reduced (0, 1));
    // The button is raised above its siblings without taking keyboard focus.
    closeButton->toFront (false);
}

void PresetSelectorComponent::buttonClicked (juce::Button* button)
{
    // Closing only hides the selector; the thread and the loaded list stay as they are.
    if (button == closeButton.get())
        setVisible (false);
}

void PresetSelectorComponent::rescan()
{
    // Starts a fresh scan on the background thread; the rows update when it reports back.
    extraChild->rescan();
}

int PresetSelectorComponent::getNumPresets() const
{
    return extraChild->getNumRows();
}

juce::File PresetSelectorComponent::getPreset (int index) const
{
    return extraChild->getFile (index);
}

} // namespace hlvn

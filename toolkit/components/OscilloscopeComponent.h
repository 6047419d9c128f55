#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/Palette.h"

namespace hlvn
{

/** The frame of an oscilloscope: a trace drawn as a thin line under a gloss
    that brightens the upper part, inside a 2-pixel frame.

    The component never computes the trace itself: its owner builds the path
    in the component's coordinates and hands it over with setTracePath.
*/
class OscilloscopeComponent : public juce::Component
{
public:
    /** A scope whose trace is drawn in traceColour once a path is given. */
    explicit OscilloscopeComponent (juce::Colour traceColour = accentColour);
    ~OscilloscopeComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Replaces the trace (in the component's coordinates) and repaints. */
    void setTracePath (const juce::Path& newTrace);
    const juce::Path& getTracePath() const noexcept     { return tracePath; }

    void setTraceColour (juce::Colour newColour);
    juce::Colour getTraceColour() const noexcept        { return traceColour; }

    void setTraceVisible (bool shouldBeVisible);
    bool isTraceVisible() const noexcept                { return traceVisible; }

private:
    juce::Path tracePath;
    juce::Colour traceColour;
    bool traceVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeComponent)
};

} // namespace hlvn

/*
 * Paints a trace path handed in by its owner, then a gloss and a frame over it. The setters only
 * store their value and repaint; computing the trace is left entirely to the caller.
 */
#include "toolkit/components/OscilloscopeComponent.h"

namespace hlvn
{

OscilloscopeComponent::OscilloscopeComponent (juce::Colour colour)
    : traceColour (colour)
{
}

OscilloscopeComponent::~OscilloscopeComponent() = default;

void OscilloscopeComponent::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();

    if (traceVisible)
    {
        g.setColour (traceColour);
        // The trace is stroked 1 pixel wide with mitered joins and butt ends. A hidden trace skips
        // this step, but the gloss and frame still paint.
        g.strokePath (tracePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
    }

    // The gloss goes over the trace, as if behind a glass front.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.1f), 0.0f, 0.0f,
                                             juce::Colours::transparentWhite, 0.0f, h,
                                             false));
    // The gloss fades from 10% white at the top to nothing at the bottom.
    g.fillAll();

    g.setColour (frameColour);
    // The frame is drawn last, so it covers any part of the trace that reaches the border.
    g.drawRect (getLocalBounds(), 2);
}

void OscilloscopeComponent::resized()
{
}

void OscilloscopeComponent::setTracePath (const juce::Path& newTrace)
{
    // The path is copied in, so the caller can go on reusing or changing its own.
    tracePath = newTrace;
    repaint();
}

void OscilloscopeComponent::setTraceColour (juce::Colour newColour)
{
    traceColour = newColour;
    repaint();
}

void OscilloscopeComponent::setTraceVisible (bool shouldBeVisible)
{
    traceVisible = shouldBeVisible;
    repaint();
}

} // namespace hlvn

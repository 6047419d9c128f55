#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

class VesmarAudioProcessor;

/**
    The XY pad: a square whose handle sets the "x_pos" and "y_pos" parameters
    (X grows to the right, Y downwards). With the trajectory on it also shows
    the box the moving point bounces in and the point itself. A glow on the
    grid, a ring around the handle and eight drifting particles follow the
    output level. It redraws itself every 50 ms; everything runs on the
    message thread.
*/
class VesmarPad : public juce::Component,
                  public juce::Timer
{
public:
    /** The parameters and the processor must outlive the pad. The host is
        asked once whether it is Ableton Live, which gets no change gestures. */
    VesmarPad (juce::AudioProcessorParameter* xParameter,
               juce::AudioProcessorParameter* yParameter,
               VesmarAudioProcessor* processor);

    /** The same, with the host check made by the caller. */
    VesmarPad (juce::AudioProcessorParameter* xParameter,
               juce::AudioProcessorParameter* yParameter,
               VesmarAudioProcessor* processor,
               bool hostIsAbletonLive);

    ~VesmarPad() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    //==============================================================================
    /** Value (0 to 1) to the pixel position of a centre that sits `margin` pixels
        inside the pad's edges at 0 and 1. */
    float valueToX (float value, float margin) const;
    float valueToY (float value, float margin) const;

    /** The handle's centre back to a value, 0 to 1. */
    float handleXToValue (float x) const;
    float handleYToValue (float y) const;

    /** True when the raw "trajectory" value switches the trajectory on. */
    static bool isTrajectoryOn (float rawTrajectory) noexcept;

    /** The drawing figures that follow the output level. */
    struct LevelFigures
    {
        float level;                    // L: the square root of the limited output level
        float ringAlpha;                // alpha of the ring around the handle
        juce::Rectangle<float> ring;    // the ring's bounds, centred on the handle
        float glowAlpha;                // the glow's alpha at its centre (1 is opaque)
        float particleSize;             // a particle's side in pixels
    };

    static LevelFigures levelFigures (float outputLevel,
                                      juce::Rectangle<float> handleRect,
                                      float particleScale) noexcept;

    /** The trajectory dot's rectangle, kept inside the trajectory box (and
        shrunk to it where the box is smaller than the dot). */
    static juce::Rectangle<float> dotWithinBox (juce::Rectangle<float> dotRect,
                                                juce::Rectangle<float> box) noexcept;

    juce::Point<float> getHandleCentre() const noexcept { return { handleX, handleY }; }
    juce::Point<float> getDotCentre() const noexcept    { return { dotX, dotY }; }
    bool sendsChangeGestures() const noexcept           { return ! hostIsAbletonLive; }

private:
    static float limited (float value, float low, float high) noexcept;
    static juce::Rectangle<float> squareAround (float centreX, float centreY, float halfSide) noexcept;

    juce::AudioProcessorParameter* xParameter;
    juce::AudioProcessorParameter* yParameter;
    VesmarAudioProcessor* processor;

    float handleMargin = 8.0f;      // also half the handle's side
    float handleX = 8.0f, handleY = 8.0f;
    float dotMargin = 4.0f;         // also half the dot's diameter
    float dotX = 4.0f, dotY = 4.0f;

    bool hostIsAbletonLive;
    std::unique_ptr<juce::Drawable> handleDrawable;

    static constexpr int numParticles = 8;
    std::array<juce::Point<float>, numParticles> particles;
    juce::Random particleRandom;    // the pad's own generator: painting touches no shared one

    // Sizes cached by resized() so that painting computes nothing twice.
    float padWidth = 1.0f, padHeight = 1.0f;
    float halfWidth = 1.0f, halfHeight = 1.0f;
    float particleScale = 1.0f;

    static constexpr int numGridLines = 12;
    std::array<juce::Rectangle<float>, numGridLines> horizontalLines;
    std::array<juce::Rectangle<float>, numGridLines> verticalLines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VesmarPad)
};

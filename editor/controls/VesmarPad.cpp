/*
 * An XY pad that shows and sets two parameters. A 50 ms timer reads both parameters and the
 * processor's moving point, turns them into pixel positions and repaints. Dragging writes the
 * parameters, and the next tick moves the handle to their stored values. Painting draws the
 * trajectory box with its point, the handle, a level ring, a glow seen through the grid lines, and
 * drifting particles, using sizes that resized() works out first.
 */
#include "editor/controls/VesmarPad.h"

#include "processor/VesmarAudioProcessor.h"
#include "processor/Palette.h"
#include "BinaryData.h"

namespace
{
    // The glow's alpha reaches 1.05 at full level (0.75 + 0.3), which is why it is capped here.
    juce::Colour accentWithAlpha (float alpha)
    {
        // An alpha above 1 gives a fully opaque colour.
        return accentColour.withAlpha (juce::jmin (alpha, 1.0f));
    }
}

// Works out once, at construction, whether the host is Ableton Live; tests can pass that flag in
// through the other constructor.
VesmarPad::VesmarPad (juce::AudioProcessorParameter* xParameterToUse,
                      juce::AudioProcessorParameter* yParameterToUse,
                      VesmarAudioProcessor* processorToUse)
    : VesmarPad (xParameterToUse, yParameterToUse, processorToUse,
                 juce::PluginHostType().isAbletonLive())
{
}

VesmarPad::VesmarPad (juce::AudioProcessorParameter* xParameterToUse,
                      juce::AudioProcessorParameter* yParameterToUse,
                      VesmarAudioProcessor* processorToUse,
                      bool isAbletonLive)
    : xParameter (xParameterToUse),
      yParameter (yParameterToUse),
      processor (processorToUse),
      hostIsAbletonLive (isAbletonLive),
      handleDrawable (juce::Drawable::createFromImageData (BinaryData::PadHandle_svg,
                                                           (size_t) BinaryData::PadHandle_svgSize))
{
    // Particles start just off the top-left corner. Each paint sends any that lie outside the glow
    // back to the glow's centre.
    particles.fill ({ -10.0f, -10.0f });
    startTimer (50);
}

VesmarPad::~VesmarPad() = default;

//==============================================================================
float VesmarPad::limited (float value, float low, float high) noexcept
{
    // Anything below low becomes low, and anything else is capped at high. If low is above high,
    // values at or above low come out as high.
    return value < low ? low : juce::jmin (value, high);
}

juce::Rectangle<float> VesmarPad::squareAround (float centreX, float centreY, float halfSide) noexcept
{
    return { centreX - halfSide, centreY - halfSide, 2.0f * halfSide, 2.0f * halfSide };
}

float VesmarPad::valueToX (float value, float margin) const
{
    const auto w = (float) getWidth();
    // A value from 0 to 1 maps to margin through width minus margin. With width 200 and margin 10,
    // 0.5 maps to 180 * 0.5 + 10 = 100.
    return limited ((w - 2.0f * margin) * value + margin, margin, w);
}

float VesmarPad::valueToY (float value, float margin) const
{
    const auto h = (float) getHeight();
    return limited ((h - 2.0f * margin) * value + margin, margin, h);
}

float VesmarPad::handleXToValue (float x) const
{
    // This reverses valueToX for the handle's margin. With width 200 and margin 10, x = 100 gives
    // 90 / 180 = 0.5.
    return limited ((x - handleMargin) / ((float) getWidth() - 2.0f * handleMargin), 0.0f, 1.0f);
}

float VesmarPad::handleYToValue (float y) const
{
    return limited ((y - handleMargin) / ((float) getHeight() - 2.0f * handleMargin), 0.0f, 1.0f);
}

bool VesmarPad::isTrajectoryOn (float rawTrajectory) noexcept
{
    // Only values strictly above 0.5 count as on, so exactly 0.5 reads as off.
    return rawTrajectory > 0.5f;
}

VesmarPad::LevelFigures VesmarPad::levelFigures (float outputLevel,
                                                 juce::Rectangle<float> handleRect,
                                                 float scale) noexcept
{
    LevelFigures figures;
    // The square root lifts quiet levels: 0.25 becomes 0.5, which gives a ring alpha of 0.575, a
    // ring four times the handle's size and a glow alpha of 0.675.
    figures.level = std::sqrt (limited (outputLevel, 0.0f, 1.0f));
    figures.ringAlpha = 0.75f * figures.level + 0.2f;
    figures.ring = handleRect.withSizeKeepingCentre (8.0f * handleRect.getWidth() * figures.level,
                                                     8.0f * handleRect.getHeight() * figures.level);
    figures.glowAlpha = 0.75f * figures.level + 0.3f;
    figures.particleSize = juce::jmax (2.0f, figures.level * scale);
    return figures;
}

juce::Rectangle<float> VesmarPad::dotWithinBox (juce::Rectangle<float> dotRect,
                                                juce::Rectangle<float> box) noexcept
{
    // The dot keeps its size and is moved, not shrunk, so it stays inside the box.
    return dotRect.constrainedWithin (box);
}

//==============================================================================
void VesmarPad::timerCallback()
{
    // The handle follows the parameters, whoever set them; the values read
    // back here are already snapped to the parameters' steps.
    handleX = valueToX (xParameter->getValue(), handleMargin);
    handleY = valueToY (yParameter->getValue(), handleMargin);

    // The moving point comes from the processor's atomics and uses the dot's own margin.
    dotX = valueToX (processor->padX.load(), dotMargin);
    dotY = valueToY (processor->padY.load(), dotMargin);

    repaint();
}

//==============================================================================
void VesmarPad::mouseDown (const juce::MouseEvent& e)
{
    // Outside Live, each press-to-release is one gesture for the host. In Live, values are sent
    // without any gesture.
    if (! hostIsAbletonLive)
    {
        xParameter->beginChangeGesture();
        yParameter->beginChangeGesture();
    }

    // A click without movement sets both values too.
    mouseDrag (e);
}

void VesmarPad::mouseDrag (const juce::MouseEvent& e)
{
    // The handle's centre sits a margin above and to the left of the pointer.
    handleX = limited ((float) e.x - handleMargin, handleMargin, (float) getWidth() - handleMargin);
    // The handle stays a margin inside each edge. With width 200, margin 10 and e.x = 50, handleX
    // is 40, which sends (40 - 10) / 180, about 0.167.
    handleY = limited ((float) e.y - handleMargin, handleMargin, (float) getHeight() - handleMargin);

    xParameter->setValueNotifyingHost (handleXToValue (handleX));
    yParameter->setValueNotifyingHost (handleYToValue (handleY));

    // No repaint here: the next tick redraws from the snapped parameter values.
}

void VesmarPad::mouseUp (const juce::MouseEvent&)
{
    if (! hostIsAbletonLive)
    {
        xParameter->endChangeGesture();
        yParameter->endChangeGesture();
    }
}

//==============================================================================
void VesmarPad::resized()
{
    const auto area = getLocalBounds().toFloat();
    padWidth = area.getWidth();
    padHeight = area.getHeight();
    halfWidth = padWidth * 0.5f;
    halfHeight = padHeight * 0.5f;
    // On a 280-wide pad this gives 20, the particle size at full level.
    particleScale = halfWidth / 7.0f;

    // The grid starts at the top and left edges; none at the bottom or right.
    for (int k = 0; k < numGridLines; ++k)
    {
        // Lines are spaced a twelfth of the pad apart.
        horizontalLines[(size_t) k] = { 0.0f, (float) k * (padHeight / 12.0f), padWidth, 1.0f };
        verticalLines[(size_t) k] = { (float) k * (padWidth / 12.0f), 0.0f, 1.0f, padHeight };
    }
}

void VesmarPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The 10% accent is laid over black, so the background never shows through.
    g.fillAll (accentWithAlpha (0.1f));

    const bool trajectoryOn = isTrajectoryOn (processor->parameterSet->rawValues[ParameterSet::trajectory]->load());

    const auto dotRect = squareAround (dotX, dotY, dotMargin);

    if (trajectoryOn)
    {
        // The bounds are fractions of the pad. On a 200-wide pad, 0.25 and 0.75 span pixels 50 to
        // 150.
        const auto xMin = processor->xMin.load() * padWidth;
        const auto xMax = processor->xMax.load() * padWidth;
        const auto yMin = processor->yMin.load() * padHeight;
        const auto yMax = processor->yMax.load() * padHeight;
        const juce::Rectangle<float> box { xMin, yMin, xMax - xMin, yMax - yMin };

        g.setColour (accentWithAlpha (0.05f));
        g.fillRect (box);

        g.setColour (accentWithAlpha (0.8f));
        g.fillEllipse (dotWithinBox (dotRect, box));
    }

    const auto handleRect = squareAround (handleX, handleY, handleMargin);
    // The handle art is stretched to a square two margins wide, centred on the handle.
    handleDrawable->drawWithin (g, handleRect, juce::RectanglePlacement::stretchToFit, 1.0f);

    const auto figures = levelFigures (processor->outputLevel.load(), handleRect, particleScale);

    // A ring around the handle, growing with the level.
    g.setColour (accentWithAlpha (figures.ringAlpha));
    g.drawEllipse (figures.ring, 2.0f);

    // The glow centres on the moving point while the trajectory runs, on the
    // handle otherwise, and shows only on the grid's one-pixel lines.
    const auto focus = trajectoryOn ? dotRect : handleRect;
    const auto centre = focus.getCentre();
    // The glow is half the pad's size. Its radial gradient fades to nothing at its right edge, a
    // quarter of the pad's width from its centre.
    const auto glow = focus.withSizeKeepingCentre (halfWidth, halfHeight);

    g.setGradientFill (juce::ColourGradient (accentWithAlpha (figures.glowAlpha), glow.getCentre(),
                                             accentWithAlpha (0.0f), { glow.getRight(), glow.getCentreY() },
                                             true));

    for (int k = 0; k < numGridLines; ++k)
    {
        g.fillRect (horizontalLines[(size_t) k]);
        g.fillRect (verticalLines[(size_t) k]);
    }

    // Particles drift around the focus and jump back to its centre, axis by
    // axis, when they leave the glow's rectangle.
    for (auto& p : particles)
    {
        // On each paint a particle moves up to 5% of the glow's size in either direction on each
        // axis.
        p.x += (particleRandom.nextFloat() * 0.1f - 0.05f) * glow.getWidth();
        p.y += (particleRandom.nextFloat() * 0.1f - 0.05f) * glow.getHeight();

        if (p.x < glow.getX() || p.x > glow.getRight())
            p.x = centre.x;

        if (p.y < glow.getY() || p.y > glow.getBottom())
            p.y = centre.y;

        // The particle's position is the top-left corner of its circle, not its centre.
        g.drawEllipse (p.x, p.y, figures.particleSize, figures.particleSize, 1.0f);
    }
}

/*
 * Draws a connector whose shape is stored as three flags. setShape derives the flags from a Shape,
 * getShape rebuilds the Shape from them, and paint chooses one of three line layouts by them. The
 * line colour is stored the same way; both setters repaint.
 */
#include "toolkit/components/ParameterLinkDecoration.h"

namespace hlvn
{

ParameterLinkDecoration::ParameterLinkDecoration (Shape shape, juce::Colour colour)
    : lineColour (colour)
{
    setShape (shape);
    // A decoration only: presses reach the controls it connects.
    setInterceptsMouseClicks (false, false);
}

ParameterLinkDecoration::~ParameterLinkDecoration() = default;

void ParameterLinkDecoration::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // cx is the integer centre: in a 9-pixel-wide component it is 4, so the vertical run sits at x
    // 4 and each horizontal half is 4 pixels long.
    const auto cx = w / 2;

    g.setColour (lineColour);

    if (straight)
    {
        if (vertical)
            g.fillRect (cx, 0, 1, h);
        else
            g.fillRect (0, h / 2, w, 1);
    }
    else if (fromTopLeft)
    {
        // Stepped down: the top edge from the left to the centre, down the middle, then the bottom
        // edge from the centre to the right.
        g.fillRect (0, 0, cx, 1);
        g.fillRect (cx, 0, 1, h);
        g.fillRect (cx, h - 1, cx, 1);
    }
    else
    {
        // Stepped up mirrors it: the bottom edge from the left, up the middle, then the top edge
        // from the centre to the right.
        g.fillRect (0, h - 1, cx, 1);
        g.fillRect (cx, 0, 1, h);
        g.fillRect (cx, 0, cx, 1);
    }
}

void ParameterLinkDecoration::resized()
{
}

void ParameterLinkDecoration::setShape (Shape newShape)
{
    straight    = newShape == Shape::horizontal || newShape == Shape::vertical;
    vertical    = newShape == Shape::vertical;
    // Only steppedUp clears this flag. Straight shapes leave it set, but paint never reads it for
    // them.
    fromTopLeft = newShape != Shape::steppedUp;
    repaint();
}

ParameterLinkDecoration::Shape ParameterLinkDecoration::getShape() const noexcept
{
    if (straight)
        return vertical ? Shape::vertical : Shape::horizontal;

    return fromTopLeft ? Shape::steppedDown : Shape::steppedUp;
}

void ParameterLinkDecoration::setLineColour (juce::Colour newColour)
{
    lineColour = newColour;
    repaint();
}

} // namespace hlvn

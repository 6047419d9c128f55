#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's colours, 32-bit ARGB. Every user takes its colour from here
// and derives other alphas with juce::Colour::withAlpha. Inline variables, so
// any global defined after this header may copy them while the library loads.

/** Knob value arcs, caption labels, the current preset in the list, the pad. */
inline const juce::Colour accentColour { 0xff4bc89a };

/** Label texts and the white of the logos. */
inline const juce::Colour lightTextColour { 0xffbdbdbd };

/** Label and knob backgrounds, the trajectory connector, the preset name. */
inline const juce::Colour darkBackgroundColour { 0xff272727 };

/** The toolkit components' frames. */
inline const juce::Colour frameColour { 0xff303030 };

/** The editor window's outer frame. */
inline const juce::Colour windowFrameColour { 0xff444444 };

/** The knob's modulation arc. */
inline const juce::Colour modulationColour { 0xff96ca30 };

/*
 * Checks only that the processor can be built and reports its name.
 */
#include <gtest/gtest.h>
#include "processor/VesmarAudioProcessor.h"

TEST (Smoke, ProcessorIsNamed)
{
    VesmarAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Vesmar"));
}

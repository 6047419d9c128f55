#include "processor/VesmarAudioProcessor.h"

VesmarAudioProcessor::VesmarAudioProcessor() = default;
VesmarAudioProcessor::~VesmarAudioProcessor() = default;

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VesmarAudioProcessor();
}

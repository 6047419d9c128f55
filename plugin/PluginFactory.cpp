// Where the plug-in is put together: the framework asks here for a new
// processor, and a processor for its editor. This layer sits above both, so
// the processor itself never needs to know the editor's class.

#include "editor/VesmarAudioProcessorEditor.h"
#include "processor/VesmarAudioProcessor.h"

// Every open of the editor builds a new one; the wrapper owns and deletes it.
juce::AudioProcessorEditor* VesmarAudioProcessor::createEditor()
{
    return hasEditor() ? new VesmarAudioProcessorEditor (*this) : nullptr;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VesmarAudioProcessor();
}

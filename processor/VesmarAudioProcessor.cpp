#include "processor/VesmarAudioProcessor.h"

#include "editor/VesmarAudioProcessorEditor.h"

#include "processor/PresetsLocation.h"
#include "processor/ProductConstants.h"

VesmarAudioProcessor::VesmarAudioProcessor()
    : parameters (*this, nullptr)
{
    installCrashHandler();

    for (int channel = 0; channel < 2; ++channel)
        dcBlockers.add (new DcBlocker());

    dryBuffer.setSize (2, 512);

    parameterSet = std::make_unique<ParameterSet> (parameters);
    parameters.state = juce::ValueTree (juce::Identifier (pluginProductName));

    const auto& raw = parameterSet->rawValues;
    inGainSmoother  = std::make_unique<SmoothedParameter> (raw[ParameterSet::inGain]->load());
    outGainSmoother = std::make_unique<SmoothedParameter> (raw[ParameterSet::outGain]->load());
    dryWetSmoother  = std::make_unique<SmoothedParameter> (raw[ParameterSet::dryWet]->load());
    xPosSmoother    = std::make_unique<SmoothedParameter> (raw[ParameterSet::xPos]->load());
    yPosSmoother    = std::make_unique<SmoothedParameter> (raw[ParameterSet::yPos]->load());

    addTrajectoryParametersToRandomizer();

    getPresetsDirectory().createDirectory();
}

VesmarAudioProcessor::~VesmarAudioProcessor() = default;

void VesmarAudioProcessor::installCrashHandler()
{
}

void VesmarAudioProcessor::addTrajectoryParametersToRandomizer()
{
}

//==============================================================================
const juce::String VesmarAudioProcessor::getName() const    { return pluginProductName; }
double VesmarAudioProcessor::getTailLengthSeconds() const    { return 0.0; }
bool VesmarAudioProcessor::acceptsMidi() const               { return true; }
bool VesmarAudioProcessor::producesMidi() const              { return false; }

// Every open of the editor builds a new one; the wrapper owns and deletes it.
juce::AudioProcessorEditor* VesmarAudioProcessor::createEditor()    { return new VesmarAudioProcessorEditor (*this); }
bool VesmarAudioProcessor::hasEditor() const                        { return true; }

int VesmarAudioProcessor::getNumPrograms()                                   { return 1; }
int VesmarAudioProcessor::getCurrentProgram()                                { return 0; }
void VesmarAudioProcessor::setCurrentProgram (int)                           {}
const juce::String VesmarAudioProcessor::getProgramName (int)                { return {}; }
void VesmarAudioProcessor::changeProgramName (int, const juce::String&)     {}

void VesmarAudioProcessor::getStateInformation (juce::MemoryBlock&)         {}
void VesmarAudioProcessor::setStateInformation (const void*, int)           {}

bool VesmarAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    for (const auto* buses : { &layouts.inputBuses, &layouts.outputBuses })
        for (const auto& bus : *buses)
            if (bus.size() > 2)
                return false;

    return true;
}

//==============================================================================
void VesmarAudioProcessor::prepareToPlay (double, int) {}
void VesmarAudioProcessor::releaseResources() {}
void VesmarAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VesmarAudioProcessor();
}

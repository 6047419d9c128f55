#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Puts the editor's controls back on their parameters when a host sends a
    parameter a value that is not a finite number.

    The parameter refuses such a value and keeps its own, but the framework
    still hands the value it was sent to every listener of the parameter, the
    controls' attachments among them, which would then show it. This listener
    hears the same call and, on the message thread, has the controls read their
    parameters again. Finite values pass it by untouched.
*/
class RefusedValueRepair : private juce::AudioProcessorParameter::Listener,
                           private juce::AsyncUpdater
{
public:
    RefusedValueRepair (const juce::Array<juce::AudioProcessorParameter*>& parametersToWatch,
                        std::function<void()> rereadParameters);
    ~RefusedValueRepair() override;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    const std::function<void()> rereadParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefusedValueRepair)
};

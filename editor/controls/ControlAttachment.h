#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Binds one of the editor's controls, a knob or the trajectory switch, to
    its parameter in both directions.

    Whenever the parameter reports a change, from whatever thread and with
    whatever value, the control rereads the parameter on the message thread:
    at once when the report comes there, otherwise from a message of its own.
    It never shows the value it was handed, which may be one the parameter
    refused (a host's NaN or infinity) or one a later change has overtaken,
    so it ends on the parameter's value whatever the order in which the
    framework calls the parameter's listeners, and converts no value that is
    not a number.

    For the user it behaves as the framework's slider and button attachments
    do: a knob takes range, skew and interval from its parameter and returns
    to the parameter's default on a double-click, each drag is one gesture for
    the host, a drag with the right button changes nothing, and a click on
    the switch that changes it is one complete gesture (begin, value, end).

    Message thread only, apart from the parameter's reports.
*/
class ControlAttachment : private juce::AudioProcessorParameter::Listener,
                          private juce::AsyncUpdater,
                          private juce::Slider::Listener,
                          private juce::Button::Listener
{
public:
    /** Binds a knob: it takes the parameter's range and default, and shows
        the parameter's value. */
    ControlAttachment (juce::RangedAudioParameter& parameter, juce::Slider& knob);

    /** Binds a toggle button: on while the parameter's value is 0.5 or more. */
    ControlAttachment (juce::RangedAudioParameter& parameter, juce::Button& toggle);

    ~ControlAttachment() override;

    /** Puts the control on the parameter's present value. Message thread. */
    void showParameterValue();

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** The parameter's present value in its own units. */
    float getParameterValue() const;

    /** Hands a value in the parameter's units to the parameter and the host,
        unless the parameter already holds it. */
    void setParameterValue (float valueInUnits);

    void startListening();

    juce::RangedAudioParameter& parameter;
    juce::Slider* const knob = nullptr;
    juce::Button* const toggle = nullptr;

    // Set while the control is moved to the parameter's value, so that the
    // move is not taken for the user's.
    bool showingParameterValue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlAttachment)
};

#include "editor/controls/ControlAttachment.h"

ControlAttachment::ControlAttachment (juce::RangedAudioParameter& parameterToFollow, juce::Slider& knobToBind)
    : parameter (parameterToFollow),
      knob (&knobToBind)
{
    // The knob maps its positions to values as the parameter's own range maps
    // normalised values, skew and interval included.
    const auto range = parameter.getNormalisableRange();

    juce::NormalisableRange<double> knobRange (range.start, range.end,
        [range] (double, double, double proportion) { return (double) range.convertFrom0to1 ((float) proportion); },
        [range] (double, double, double value)      { return (double) range.convertTo0to1 ((float) value); },
        [range] (double, double, double value)      { return (double) range.snapToLegalValue ((float) value); });
    knobRange.interval = range.interval;
    knobRange.skew = range.skew;
    knobRange.symmetricSkew = range.symmetricSkew;
    knob->setNormalisableRange (knobRange);

    knob->setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    auto& p = parameter;
    knob->textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    knob->valueFromTextFunction = [&p] (const juce::String& text) { return (double) p.convertFrom0to1 (p.getValueForText (text)); };

    startListening();
    showParameterValue();

    // The knob hears of its first value even when it held it already.
    knob->valueChanged();
}

ControlAttachment::ControlAttachment (juce::RangedAudioParameter& parameterToFollow, juce::Button& toggleToBind)
    : parameter (parameterToFollow),
      toggle (&toggleToBind)
{
    startListening();
    showParameterValue();
}

ControlAttachment::~ControlAttachment()
{
    // No report comes in once this returns: the parameter holds its lock
    // while it reports.
    parameter.removeListener (this);
    cancelPendingUpdate();

    if (knob != nullptr)
        knob->removeListener (this);
    else
        toggle->removeListener (this);
}

void ControlAttachment::startListening()
{
    parameter.addListener (this);

    if (knob != nullptr)
        knob->addListener (this);
    else
        toggle->addListener (this);
}

//==============================================================================
float ControlAttachment::getParameterValue() const
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

void ControlAttachment::showParameterValue()
{
    const juce::ScopedValueSetter<bool> showing (showingParameterValue, true);
    const auto value = getParameterValue();

    if (knob != nullptr)
        knob->setValue (value, juce::sendNotificationSync);
    else
        toggle->setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void ControlAttachment::parameterValueChanged (int, float)
{
    // Any thread. The value handed over is not used (see the class comment).
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        showParameterValue();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void ControlAttachment::parameterGestureChanged (int, bool)
{
}

void ControlAttachment::handleAsyncUpdate()
{
    showParameterValue();
}

//==============================================================================
void ControlAttachment::setParameterValue (float valueInUnits)
{
    const auto normalised = parameter.convertTo0to1 (valueInUnits);

    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void ControlAttachment::sliderValueChanged (juce::Slider*)
{
    if (showingParameterValue)
        return;

    // A drag with the right button is no edit, as with the framework's
    // attachment (that button belongs to menus): the knob stays where its
    // parameter is.
    if (juce::ModifierKeys::currentModifiers.isRightButtonDown())
        showParameterValue();
    else
        setParameterValue ((float) knob->getValue());
}

void ControlAttachment::sliderDragStarted (juce::Slider*)
{
    parameter.beginChangeGesture();
}

void ControlAttachment::sliderDragEnded (juce::Slider*)
{
    parameter.endChangeGesture();
}

void ControlAttachment::buttonClicked (juce::Button*)
{
    if (showingParameterValue)
        return;

    const auto normalised = parameter.convertTo0to1 (toggle->getToggleState() ? 1.0f : 0.0f);

    if (parameter.getValue() == normalised)
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

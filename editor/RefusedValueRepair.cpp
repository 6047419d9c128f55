#include "editor/RefusedValueRepair.h"

#include <cmath>

RefusedValueRepair::RefusedValueRepair (const juce::Array<juce::AudioProcessorParameter*>& parametersToWatch,
                                        std::function<void()> rereadParametersToUse)
    : parameters (parametersToWatch),
      rereadParameters (std::move (rereadParametersToUse))
{
    for (auto* parameter : parameters)
        parameter->addListener (this);
}

RefusedValueRepair::~RefusedValueRepair()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);

    cancelPendingUpdate();
}

void RefusedValueRepair::parameterValueChanged (int, float newValue)
{
    // Any thread: the host's. The attachments, which heard this value just
    // before, show it at once on the message thread or from a message of
    // their own; the reread is posted after either and has the last word.
    if (! std::isfinite (newValue))
        triggerAsyncUpdate();
}

void RefusedValueRepair::parameterGestureChanged (int, bool)
{
}

void RefusedValueRepair::handleAsyncUpdate()
{
    rereadParameters();
}

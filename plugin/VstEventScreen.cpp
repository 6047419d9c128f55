#include "plugin/VstEventScreen.h"

#include <new>

VstEventScreen::VstEventScreen() noexcept
    : list (new (storage) VstEvents())
{
}

bool VstEventScreen::isWellFormed (const VstEvent* event) noexcept
{
    if (event == nullptr)
        return false;

    if (event->type != kVstSysExType)
        return true;

    const auto* sysEx = reinterpret_cast<const VstMidiSysexEvent*> (event);
    return sysEx->sysexDump != nullptr && sysEx->dumpBytes > 0 && sysEx->dumpBytes <= largestSysExBytes;
}

VstEvents* VstEventScreen::screen (const VstEvents* incoming) noexcept
{
    list->numEvents = 0;

    if (incoming == nullptr)
        return list;

    for (int i = 0; i < incoming->numEvents && eventsThisBlock < maximumEventsPerBlock; ++i)
    {
        auto* event = incoming->events[i];

        if (isWellFormed (event))
        {
            list->events[list->numEvents++] = event;
            ++eventsThisBlock;
        }
    }

    return list;
}

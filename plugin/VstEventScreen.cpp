/*
 * Builds each block's list of handed-on events in the object's own storage, counting them against
 * a per-block cap until startNextBlock.
 */
#include "plugin/VstEventScreen.h"

#include <new>

VstEventScreen::VstEventScreen() noexcept
    : list (new (storage) VstEvents())
{
}

bool VstEventScreen::isHandedOn (const VstEvent* event) noexcept
{
    return event != nullptr && event->type != kVstSysExType;
}

VstEvents* VstEventScreen::screen (const VstEvents* incoming) noexcept
{
    list->numEvents = 0;

    if (incoming == nullptr)
        return list;

    // The count persists across calls, so a second list in the same block gets only the room left.
    for (int i = 0; i < incoming->numEvents && eventsThisBlock < maximumEventsPerBlock; ++i)
    {
        auto* event = incoming->events[i];

        if (isHandedOn (event))
        {
            list->events[list->numEvents++] = event;
            ++eventsThisBlock;
        }
    }

    return list;
}

#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace testsupport
{

/** An event list the way a host builds one: the events live in the host, the
    list holds pointers to them. */
class VstEventList
{
public:
    VstMidiEvent& addNote (int deltaFrames, unsigned char note = 60)
    {
        auto event = std::make_unique<VstMidiEvent>();
        std::memset (event.get(), 0, sizeof (VstMidiEvent));
        event->type = kVstMidiType;
        event->byteSize = (int) sizeof (VstMidiEvent);
        event->deltaFrames = deltaFrames;
        event->midiData[0] = 0x90;
        event->midiData[1] = note;
        event->midiData[2] = 100;
        pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
        notes.push_back (std::move (event));
        return *notes.back();
    }

    VstMidiSysexEvent& addSysEx (char* dump, VstIntPtr dumpBytes)
    {
        auto event = std::make_unique<VstMidiSysexEvent>();
        std::memset (event.get(), 0, sizeof (VstMidiSysexEvent));
        event->type = kVstSysExType;
        event->byteSize = (int) sizeof (VstMidiSysexEvent);
        event->sysexDump = dump;
        event->dumpBytes = dumpBytes;
        pointers.push_back (reinterpret_cast<VstEvent*> (event.get()));
        sysExes.push_back (std::move (event));
        return *sysExes.back();
    }

    void addNull()    { pointers.push_back (nullptr); }

    /** The list itself, holding every event added, in order. */
    VstEvents* get()
    {
        storage.assign (sizeof (VstEvents) / sizeof (VstIntPtr) + pointers.size() + 1, 0);
        auto* list = reinterpret_cast<VstEvents*> (storage.data());
        list->numEvents = (int) pointers.size();
        std::copy (pointers.begin(), pointers.end(), list->events);
        return list;
    }

    /** The list, claiming another number of events than it holds. */
    VstEvents* getClaiming (int numEvents)
    {
        auto* list = get();
        list->numEvents = numEvents;
        return list;
    }

private:
    std::vector<std::unique_ptr<VstMidiEvent>> notes;
    std::vector<std::unique_ptr<VstMidiSysexEvent>> sysExes;
    std::vector<VstEvent*> pointers;
    std::vector<VstIntPtr> storage;
};

} // namespace testsupport

/*
 * Answers two questions about a host request from fixed tables: whether the pointers it needs are
 * present, and whether it concerns the editor, including one vendor-specific request that sets the
 * editor's scale.
 */
#include "plugin/VstRequestTable.h"

namespace
{
    enum class PointerIn { ptr, ptrAndValue };

    struct PointerRequest
    {
        int opcode;
        PointerIn where;
    };

    // Every request of the interface that hands the plug-in a pointer to read
    // or to write through.
    constexpr PointerRequest pointerRequests[] =
    {
        { effSetProgramName,          PointerIn::ptr },
        { effGetProgramName,          PointerIn::ptr },
        { effGetParamLabel,           PointerIn::ptr },
        { effGetParamDisplay,         PointerIn::ptr },
        { effGetParamName,            PointerIn::ptr },
        { effEditGetRect,             PointerIn::ptr },
        { effEditOpen,                PointerIn::ptr },
        { effGetChunk,                PointerIn::ptr },
        { effSetChunk,                PointerIn::ptr },
        { effProcessEvents,           PointerIn::ptr },
        { effString2Parameter,        PointerIn::ptr },
        { effGetProgramNameIndexed,   PointerIn::ptr },
        { effGetInputProperties,      PointerIn::ptr },
        { effGetOutputProperties,     PointerIn::ptr },
        { effSetSpeakerArrangement,   PointerIn::ptrAndValue },
        { effGetEffectName,           PointerIn::ptr },
        { effGetVendorString,         PointerIn::ptr },
        { effGetProductString,        PointerIn::ptr },
        { effCanDo,                   PointerIn::ptr },
        { effGetSpeakerArrangement,   PointerIn::ptrAndValue },
        { effShellGetNextPlugin,      PointerIn::ptr },
    };

    // The vendor-specific request that sets the editor's scale, as the
    // framework recognises it: two four-character codes.
    constexpr int fourCharacters (const char (&code)[5]) noexcept
    {
        // The first character lands in the highest byte and the fourth in the lowest.
        return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
    }

    constexpr int scaleRequestIndex = fourCharacters ("PreS");
    constexpr VstIntPtr scaleRequestValue = fourCharacters ("AeCs");
}

// A linear scan where the first entry with the opcode decides, and any opcode not listed passes.
// For example, effGetSpeakerArrangement with a non-null ptr but a value of 0 gives false, since
// its second pointer travels in value.
bool VstRequestTable::hasItsPointers (int opcode, VstIntPtr value, const void* ptr) noexcept
{
    for (const auto& request : pointerRequests)
        if (request.opcode == opcode)
            return ptr != nullptr && (request.where == PointerIn::ptr || value != 0);

    return true;
}

bool VstRequestTable::concernsEditor (int opcode, int index, VstIntPtr value) noexcept
{
    switch (opcode)
    {
        case effEditGetRect:
        case effEditOpen:
        case effEditClose:
        case effEditIdle:
            return true;

        // Only the scale request counts among the vendor-specific ones: both its index and its
        // value must match, so any other vendor request is not treated as an editor request.
        case effVendorSpecific:
            return index == scaleRequestIndex && value == scaleRequestValue;

        default:
            return false;
    }
}

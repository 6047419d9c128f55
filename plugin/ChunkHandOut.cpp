#include "plugin/ChunkHandOut.h"

VstIntPtr ChunkHandOut::pass (AEffect& framework, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    const std::lock_guard<std::recursive_mutex> lock (requests);

    if (opcode == effGetChunk)
        return ptr != nullptr ? handOut (framework, index, value, static_cast<void**> (ptr), opt) : 0;

    return framework.dispatcher (&framework, opcode, index, value, ptr, opt);
}

VstIntPtr ChunkHandOut::handOut (AEffect& framework, int index, VstIntPtr value, void** data, float opt)
{
    *data = nullptr;

    void* frameworkChunk = nullptr;
    const auto size = framework.dispatcher (&framework, effGetChunk, index, value, &frameworkChunk, opt);

    if (size <= 0 || frameworkChunk == nullptr)
        return 0;

    // Made whole before it replaces what this thread was handed last time, so
    // a copy that fails leaves that as it was.
    const auto* bytes = static_cast<const char*> (frameworkChunk);
    std::vector<char> copy (bytes, bytes + size);

    // A set-chunk request without data frees the framework's chunk and
    // restores nothing.
    framework.dispatcher (&framework, effSetChunk, index, 0, nullptr, 0.0f);

    auto& handedOut = copies[std::this_thread::get_id()];
    handedOut.swap (copy);
    *data = handedOut.data();
    return size;
}

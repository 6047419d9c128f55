/*
 * Moves plug-in state between a plug-in and files: effGetChunk and effSetChunk dispatcher
 * requests, plus binary file read and write helpers.
 */
#include "tools/host/PluginChunk.h"

#include "tools/host/VstPluginInstance.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vesmarhost
{

std::vector<char> PluginChunk::save (VstPluginInstance& instance)
{
    void* data = nullptr;
    // The plug-in returns the chunk size and sets data to a buffer of that many bytes. The bytes
    // are copied into the returned vector at once.
    const auto size = instance.dispatch (effGetChunk, 0, 0, &data);

    // Callers treat an empty vector as no chunk; SaveChunkCommand turns that into exit status 1.
    if (size <= 0 || data == nullptr)
        return {};

    auto* bytes = static_cast<const char*> (data);
    return { bytes, bytes + size };
}

void PluginChunk::load (VstPluginInstance& instance, const std::vector<char>& chunk)
{
    // The interface hands the data over as a non-const pointer; the plug-in only reads it.
    auto copy = chunk;
    instance.dispatch (effSetChunk, 0, (VstIntPtr) copy.size(), copy.data());
}

std::vector<char> PluginChunk::readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        throw std::runtime_error ("cannot read " + path);

    // Reads to end of file; an empty file gives an empty vector.
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void PluginChunk::writeFile (const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());

    // The stream state is checked after the write, so a failed open also ends up here and throws.
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

} // namespace vesmarhost

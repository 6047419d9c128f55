#pragma once

#include <string>
#include <vector>

namespace vesmarhost
{

class VstPluginInstance;

/** The plug-in's state as a host keeps it: the bytes of the get-chunk request
    (the bank form, as hosts save projects), handed back through set-chunk. */
struct PluginChunk
{
    /** The chunk the plug-in gives for its current state. */
    static std::vector<char> save (VstPluginInstance& instance);

    /** Hands the plug-in a chunk to restore. */
    static void load (VstPluginInstance& instance, const std::vector<char>& chunk);

    /** A whole file's bytes; throws std::runtime_error when it cannot be read. */
    static std::vector<char> readFile (const std::string& path);

    /** Writes the bytes to a file; throws std::runtime_error when it cannot. */
    static void writeFile (const std::string& path, const std::vector<char>& bytes);
};

} // namespace vesmarhost

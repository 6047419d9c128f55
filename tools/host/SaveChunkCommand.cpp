/*
 * Implements save-chunk. It loads the plug-in directly and prepares it if --rate is given. It then
 * restores a chunk from a file and applies the parameter assignments. Last it saves the chunk the
 * plug-in reports and writes it to the output file. The --set values come after --load, so they
 * override the restored state before it is saved.
 */
#include "tools/host/SaveChunkCommand.h"

#include "tools/host/ParameterAssignments.h"
#include "tools/host/PluginChunk.h"
#include "tools/host/VstPluginInstance.h"

#include <stdexcept>

namespace vesmarhost
{

std::string SaveChunkCommand::getName() const
{
    return "save-chunk";
}

std::string SaveChunkCommand::getUsage() const
{
    return "save-chunk LIBRARY FILE [--load CHUNK] [--set INDEX=VALUE]... [--rate HZ]\n"
           "    writes the plug-in's state chunk to FILE; --load restores a chunk first,\n"
           "    --set sets normalised parameter values, --rate prepares it at that rate";
}

int SaveChunkCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto chunkToLoad = arguments.takeOption ("--load");
    const ParameterAssignments assignments (arguments.takeAllOptions ("--set"));
    const auto rate = arguments.takeOption ("--rate");
    const auto libraryPath = arguments.takePositional();
    const auto outputPath = arguments.takePositional();

    // Any argument left after the two positionals also makes this a usage error.
    if (! libraryPath || ! outputPath || ! arguments.getRemaining().empty())
        throw std::invalid_argument ("usage: " + getUsage());

    std::string error;
    auto instance = VstPluginInstance::load (*libraryPath, error);

    if (instance == nullptr)
    {
        errors << error << "\n";
        return 1;
    }

    if (rate)
        instance->prepare (parseNumber (*rate, "--rate"), 512);

    if (chunkToLoad)
        PluginChunk::load (*instance, PluginChunk::readFile (*chunkToLoad));

    assignments.applyTo (*instance);

    const auto chunk = PluginChunk::save (*instance);
    PluginChunk::writeFile (*outputPath, chunk);
    out << "saved " << chunk.size() << " bytes to " << *outputPath << "\n";
    // An empty chunk still writes an empty file but exits 1, so a script can tell that the plug-in
    // gave no state.
    return chunk.empty() ? 1 : 0;
}

} // namespace vesmarhost

/*
 * Implements load-chunk: it reads a chunk file, restores it into a freshly loaded instance, prints
 * every parameter as it then stands and can save the chunk the plug-in returns afterwards.
 */
#include "tools/host/LoadChunkCommand.h"

#include "tools/host/PluginChunk.h"
#include "tools/host/VstPluginInstance.h"

#include <stdexcept>

namespace vesmarhost
{

std::string LoadChunkCommand::getName() const
{
    return "load-chunk";
}

std::string LoadChunkCommand::getUsage() const
{
    return "load-chunk LIBRARY FILE [--save CHUNK] [--rate HZ]\n"
           "    restores the state chunk in FILE and prints the parameters;\n"
           "    --save writes the chunk the plug-in gives afterwards, --rate prepares it first";
}

int LoadChunkCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto savePath = arguments.takeOption ("--save");
    const auto rate = arguments.takeOption ("--rate");
    const auto libraryPath = arguments.takePositional();
    const auto inputPath = arguments.takePositional();

    // Unlike commands that use requireArguments, a left-over argument here yields only the usage
    // text without naming it.
    if (! libraryPath || ! inputPath || ! arguments.getRemaining().empty())
        throw std::invalid_argument ("usage: " + getUsage());

    // The file is read before the library is loaded, so a bad FILE fails before any plug-in
    // instance exists.
    const auto chunk = PluginChunk::readFile (*inputPath);

    std::string error;
    auto instance = VstPluginInstance::load (*libraryPath, error);

    if (instance == nullptr)
    {
        errors << error << "\n";
        return 1;
    }

    // With --rate the instance is prepared at that sample rate and a block size of 512 before the
    // chunk is restored.
    if (rate)
        instance->prepare (parseNumber (*rate, "--rate"), 512);

    PluginChunk::load (*instance, chunk);
    out << "loaded " << chunk.size() << " bytes from " << *inputPath << "\n";

    for (int index = 0; index < instance->getNumParameters(); ++index)
        out << "  " << index << ": " << instance->getParameterName (index) << " = " << instance->getParameter (index)
            << " \"" << instance->getParameterDisplay (index) << "\"\n";

    if (savePath)
    {
        const auto saved = PluginChunk::save (*instance);
        PluginChunk::writeFile (*savePath, saved);
        out << "saved " << saved.size() << " bytes to " << *savePath << "\n";
    }

    return 0;
}

} // namespace vesmarhost

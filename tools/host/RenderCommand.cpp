/*
 * Implements the render command. It builds the input from a WAVE file or a TestSignal and pads
 * every channel with tail silence. It then loads and prepares the plug-in, applies the --set
 * values, runs Renderer::render and writes the result with WavFile. Last it prints a summary and
 * the channel levels. requireArguments rejects a missing library or --out, and --in given together
 * with --signal. Bad values surface as std::invalid_argument; the only non-zero return is 1 for a
 * plug-in that fails to load.
 */
#include "tools/host/RenderCommand.h"

#include "tools/host/ChannelLevels.h"
#include "tools/host/ParameterAssignments.h"
#include "tools/host/Renderer.h"
#include "tools/host/TestSignal.h"
#include "tools/host/VstPluginInstance.h"
#include "tools/host/WavFile.h"

#include <cmath>
#include <stdexcept>

namespace vesmarhost
{

std::string RenderCommand::getName() const
{
    return "render";
}

std::string RenderCommand::getUsage() const
{
    std::string signals;

    // Joins the names with commas, so the usage text follows whatever TestSignal::getNames lists.
    for (const auto& name : TestSignal::getNames())
        signals += (signals.empty() ? "" : ", ") + name;

    return "render LIBRARY --out FILE [--in FILE | --signal NAME] [--seconds S] [--tail S]\n"
           "       [--rate HZ] [--block N] [--set INDEX=VALUE]...\n"
           "    runs a WAVE file, or a generated signal (" + signals + ";\n"
           "    default notes, 4 seconds), through the plug-in at the file's rate or --rate\n"
           "    (default 48000) in blocks of --block samples (default 512), with --tail\n"
           "    seconds of silence after it, and writes a 32-bit float WAVE file; of a file\n"
           "    with more channels than the plug-in has inputs, only the first ones are\n"
           "    processed (a note on the error stream says so), and a mono file feeds every input";
}

int RenderCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const ParameterAssignments assignments (arguments.takeAllOptions ("--set"));
    const auto outputPath = arguments.takeOption ("--out");
    const auto inputPath = arguments.takeOption ("--in");
    const auto signal = arguments.takeOption ("--signal");
    const auto seconds = arguments.takeOption ("--seconds");
    const auto tail = arguments.takeOption ("--tail");
    const auto rate = arguments.takeOption ("--rate");
    const auto block = arguments.takeOption ("--block");
    const auto libraryPath = arguments.takePositional();

    requireArguments (libraryPath && outputPath && ! (inputPath && signal), arguments);

    // --block defaults to 512; values below 1 are rejected just below.
    const auto blockSize = block ? parseInteger (*block, "--block") : 512;
    const auto tailSeconds = tail ? parseNonNegativeNumber (*tail, "--tail") : 0.0;

    if (blockSize < 1)
        throw std::invalid_argument ("--block: the value must be 1 or more, not " + *block);

    AudioData input;

    if (inputPath)
    {
        // A file is always rendered whole, so --seconds with --in is an error rather than being
        // ignored.
        if (seconds)
            throw std::invalid_argument ("--seconds goes with a generated signal; --in plays the whole file");

        input = WavFile::read (*inputPath);

        // The requested rate must equal the file's rate exactly: --rate 44100 with a 48000 Hz file
        // throws.
        if (rate && parsePositiveNumber (*rate, "--rate") != input.sampleRate)
            throw std::invalid_argument (*inputPath + " is at " + std::to_string ((int) input.sampleRate)
                                         + " Hz; this host does not resample");
    }
    else
    {
        // Defaults are notes, 48000 Hz and 4 seconds, which gives 192000 samples per channel.
        input = TestSignal::generate (signal ? *signal : "notes",
                                      rate ? parsePositiveNumber (*rate, "--rate") : 48000.0,
                                      seconds ? parseNonNegativeNumber (*seconds, "--seconds") : 4.0);
    }

    // --tail 0.5 at 48000 Hz adds 24000 zero samples to each channel; rounding keeps a fractional
    // count from being cut down.
    const auto tailSamples = (std::size_t) std::round (tailSeconds * input.sampleRate);

    for (auto& channel : input.channels)
        channel.resize (channel.size() + tailSamples, 0.0f);

    auto plugin = loadPlugin (*libraryPath, errors);

    if (plugin == nullptr)
        return 1;

    // Extra channels are only reported here; Renderer::render leaves them out.
    if (input.getNumChannels() > plugin->getNumInputs())
        errors << "note: " << *inputPath << " has " << input.getNumChannels() << " channels and the plug-in "
               << plugin->getNumInputs() << " inputs: only the first " << plugin->getNumInputs()
               << " channels are processed, the others are left out\n";

    // prepare comes before the parameter changes and the render, so every block render passes fits
    // the prepared block size.
    plugin->prepare (input.sampleRate, blockSize);
    assignments.applyTo (*plugin);

    // The output has one channel per plug-in output, the input's rate, and the padded input's
    // length.
    const auto output = Renderer::render (*plugin, input, blockSize);
    WavFile::write (*outputPath, output);

    out << "rendered " << output.getNumSamples() << " samples at " << output.sampleRate << " Hz in blocks of "
        << blockSize << " to " << *outputPath << "\n";
    ChannelLevels::describe (output, out);
    return 0;
}

} // namespace vesmarhost

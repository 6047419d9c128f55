/*
 * Implements check-wav: reads the file named by the one positional argument, prints its format and
 * each channel's levels, and reports to the error stream each channel that holds non-finite
 * samples or whose peak stays below the silence threshold.
 */
#include "tools/host/CheckWavCommand.h"

#include "tools/host/ChannelLevels.h"
#include "tools/host/WavFile.h"

namespace vesmarhost
{

std::string CheckWavCommand::getName() const
{
    return "check-wav";
}

std::string CheckWavCommand::getUsage() const
{
    return "check-wav FILE\n"
           "    prints each channel's peak, RMS and count of non-finite samples; fails\n"
           "    (exit status 1) when a sample is not finite or a channel is silent\n"
           "    (its peak below -80 dBFS)";
}

int CheckWavCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    const auto path = arguments.takePositional();

    requireArguments (path.has_value(), arguments);

    const auto audio = WavFile::read (*path);

    out << *path << ": " << audio.getNumChannels() << " channel(s), " << audio.getNumSamples()
        << " samples at " << audio.sampleRate << " Hz\n";

    // Counts problems rather than channels, so one channel can add two: a channel made only of NaN
    // has a peak of 0 and is both non-finite and silent.
    int problems = 0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto levels = ChannelLevels::measure (audio.channels[(size_t) channel]);
        levels.describe (channel, out);

        if (levels.numNonFinite > 0)
        {
            errors << *path << ": channel " << channel << " has " << levels.numNonFinite << " non-finite samples\n";
            ++problems;
        }

        if (levels.peak < silencePeak)
        {
            errors << *path << ": channel " << channel << " is silent\n";
            ++problems;
        }
    }

    // A file with no channels never enters the loop and passes.
    return problems == 0 ? 0 : 1;
}

} // namespace vesmarhost

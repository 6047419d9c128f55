#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

namespace vesmarhosttest
{
    /** How a host lays out the channels it hands to the process call. Hosts
        with an output switched off pass one buffer for both outputs, or none
        for the one that is off; others process in place, or feed one input
        buffer to both inputs. */
    enum class BufferLayout
    {
        separate,
        outputsShared,
        oneOutputMissing,
        inPlace,
        inputsShared
    };

    inline const char* nameOf (BufferLayout layout)
    {
        switch (layout)
        {
            case BufferLayout::separate:          return "Separate";
            case BufferLayout::outputsShared:     return "OutputsShared";
            case BufferLayout::oneOutputMissing:  return "OneOutputMissing";
            case BufferLayout::inPlace:           return "InPlace";
            case BufferLayout::inputsShared:      return "InputsShared";
        }

        return "?";
    }

    inline void PrintTo (BufferLayout layout, std::ostream* out)
    {
        *out << nameOf (layout);
    }

    constexpr BufferLayout allBufferLayouts[] = { BufferLayout::separate, BufferLayout::outputsShared,
                                                  BufferLayout::oneOutputMissing, BufferLayout::inPlace,
                                                  BufferLayout::inputsShared };

    /** A host's stereo channels for blocks of one length in one layout: every
        buffer is exactly as long as the block (an empty block still gets
        storage), so that a write past its end shows under AddressSanitizer. */
    class HostBuffers
    {
    public:
        HostBuffers (BufferLayout layoutToUse, int blockLength)
            : layout (layoutToUse), length (std::max (0, blockLength))
        {
            for (auto& channel : storage)
                channel.assign ((size_t) std::max (1, length), 0.0f);

            auto* a = storage[0].data();
            auto* b = storage[1].data();
            auto* c = storage[2].data();
            auto* d = storage[3].data();

            switch (layout)
            {
                case BufferLayout::separate:          inputs = { a, b }; outputs = { c, d }; break;
                case BufferLayout::outputsShared:     inputs = { a, b }; outputs = { c, c }; break;
                case BufferLayout::oneOutputMissing:  inputs = { a, b }; outputs = { c, nullptr }; break;
                case BufferLayout::inPlace:           inputs = { a, b }; outputs = { a, b }; break;
                case BufferLayout::inputsShared:      inputs = { a, a }; outputs = { c, d }; break;
            }
        }

        /** Tones on the inputs, continuing from the last block; every output
            that is not an input gets `outputFill`, so that a test can tell
            which samples the plug-in wrote. */
        void fill (float outputFill = 0.0f)
        {
            for (size_t channel = 0; channel < inputs.size(); ++channel)
                for (int i = 0; i < length; ++i)
                    inputs[channel][i] = 0.5f * std::sin ((float) (position + i) * (0.03f + 0.01f * (float) channel));

            for (auto* output : outputs)
                if (output != nullptr && output != inputs[0] && output != inputs[1])
                    std::fill_n (output, length, outputFill);

            position += length;
        }

        float** getInputs() noexcept     { return inputs.data(); }
        float** getOutputs() noexcept    { return outputs.data(); }
        int getLength() const noexcept   { return length; }

        /** Whether every sample of every output the host has is a finite number. */
        bool outputsAreFinite() const
        {
            return allOutputSamples ([] (float sample) { return std::isfinite (sample); });
        }

        /** Whether every sample of every output the host has equals `value`. */
        bool outputsAllEqual (float value) const
        {
            return allOutputSamples ([value] (float sample) { return sample == value; });
        }

        /** A copy of every output the host has, in order. */
        std::vector<std::vector<float>> copyOutputs() const
        {
            std::vector<std::vector<float>> copies;

            for (const auto* output : outputs)
                if (output != nullptr)
                    copies.emplace_back (output, output + length);

            return copies;
        }

        /** Whether every output the host has carries a sample above -60 dB. */
        bool everyOutputCarriesSound() const
        {
            for (const auto* output : outputs)
                if (output != nullptr && std::none_of (output, output + length, [] (float s) { return std::abs (s) > 0.001f; }))
                    return false;

            return true;
        }

    private:
        template <typename Predicate>
        bool allOutputSamples (Predicate predicate) const
        {
            for (const auto* output : outputs)
                if (output != nullptr && ! std::all_of (output, output + length, predicate))
                    return false;

            return true;
        }

        BufferLayout layout;
        int length;
        long position = 0;
        std::array<std::vector<float>, 4> storage;
        std::array<float*, 2> inputs {}, outputs {};
    };
}

/*
 * Converts RIFF WAVE files to and from AudioData. read loads the whole file and walks its chunks
 * for the format in "fmt " and the samples in "data". It rejects unsupported formats, then decodes
 * each interleaved sample to a float in its channel's vector. write always produces 32-bit float
 * with fmt, fact and data chunks, built in memory and written in one go. The little-endian helpers
 * keep file byte order whatever the machine's own.
 */
#include "tools/host/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vesmarhost
{

namespace
{
    constexpr std::uint16_t formatPcm = 1;
    constexpr std::uint16_t formatFloat = 3;
    constexpr std::uint16_t formatExtensible = 0xfffe;

    // Builds the value from the last byte down, so bytes[count - 1] is most significant: {0x34,
    // 0x12} gives 0x1234.
    std::uint32_t readLittleEndian (const unsigned char* bytes, int count)
    {
        std::uint32_t value = 0;

        for (int i = count; --i >= 0;)
            value = (value << 8) | bytes[i];

        return value;
    }

    void appendLittleEndian (std::string& out, std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            out += (char) ((value >> (8 * i)) & 0xff);
    }

    float decodeSample (const unsigned char* bytes, std::uint16_t format, int bitsPerSample)
    {
        if (format == formatFloat)
        {
            if (bitsPerSample == 32)
            {
                const auto bits = readLittleEndian (bytes, 4);
                float value;
                std::memcpy (&value, &bits, sizeof (value));
                return value;
            }

            const auto low = (std::uint64_t) readLittleEndian (bytes, 4);
            const auto high = (std::uint64_t) readLittleEndian (bytes + 4, 4);
            const auto bits = (high << 32) | low;
            double value;
            std::memcpy (&value, &bits, sizeof (value));
            return (float) value;
        }

        // Eight-bit samples are unsigned around 128: 0 gives -1.0 and 255 gives 127/128. Wider
        // ones are divided by 2^(bits-1), so 16-bit -32768 gives -1.0.
        if (bitsPerSample == 8)
            return ((float) bytes[0] - 128.0f) / 128.0f;

        const auto bytesPerSample = bitsPerSample / 8;
        const auto raw = readLittleEndian (bytes, bytesPerSample);
        // Moving the sample to the top of 32 bits and back as signed copies its sign bit down:
        // 24-bit 0xffffff becomes -256, then -1.
        const auto shift = 32 - bitsPerSample;
        const auto value = (std::int32_t) (raw << shift) >> shift;   // sign-extended
        return (float) ((double) value / (double) (1u << (bitsPerSample - 1)));
    }
}

AudioData WavFile::read (const std::string& path)
{
    std::ifstream stream (path, std::ios::binary);

    if (! stream)
        throw std::runtime_error ("cannot open " + path);

    const std::string content ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
    const auto* bytes = reinterpret_cast<const unsigned char*> (content.data());
    const auto size = content.size();

    if (size < 12 || std::memcmp (bytes, "RIFF", 4) != 0 || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        throw std::runtime_error (path + " is not a WAVE file");

    std::uint16_t format = 0, numChannels = 0, bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    // Stops once fewer than eight bytes remain for a chunk header; a later fmt or data chunk
    // replaces an earlier one.
    for (std::size_t offset = 12; offset + 8 <= size;)
    {
        const auto* chunk = bytes + offset;
        const std::size_t chunkSize = readLittleEndian (chunk + 4, 4);
        // Clamping to the bytes the file holds makes a truncated data chunk yield just the frames
        // present.
        const auto available = std::min (chunkSize, size - offset - 8);

        if (std::memcmp (chunk, "fmt ", 4) == 0 && available >= 16)
        {
            format = (std::uint16_t) readLittleEndian (chunk + 8, 2);
            numChannels = (std::uint16_t) readLittleEndian (chunk + 10, 2);
            sampleRate = readLittleEndian (chunk + 12, 4);
            bitsPerSample = (std::uint16_t) readLittleEndian (chunk + 22, 2);

            // Extensible format keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk body.
            if (format == formatExtensible && available >= 26)
                format = (std::uint16_t) readLittleEndian (chunk + 32, 2);
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = available;
        }

        // Chunks are padded to an even length: a 17-byte chunk advances the offset by 8 + 17 + 1 =
        // 26.
        offset += 8 + chunkSize + (chunkSize & 1);
    }

    const bool supported = (format == formatPcm && (bitsPerSample == 8 || bitsPerSample == 16
                                                    || bitsPerSample == 24 || bitsPerSample == 32))
                        || (format == formatFloat && (bitsPerSample == 32 || bitsPerSample == 64));

    // A missing fmt chunk leaves format at 0, so it fails here just like a missing data chunk.
    if (data == nullptr || numChannels == 0 || sampleRate == 0 || ! supported)
        throw std::runtime_error (path + ": only PCM (8 to 32 bits) and float (32 or 64 bits) WAVE files are read");

    const std::size_t bytesPerFrame = (std::size_t) numChannels * (bitsPerSample / 8u);
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const auto numFrames = dataSize / bytesPerFrame;

    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign (numChannels, std::vector<float> (numFrames));

    for (std::size_t frame = 0; frame < numFrames; ++frame)
        for (std::size_t channel = 0; channel < numChannels; ++channel)
            audio.channels[channel][frame] = decodeSample (data + frame * bytesPerFrame + channel * (bitsPerSample / 8u),
                                                           format, bitsPerSample);

    return audio;
}

void WavFile::write (const std::string& path, const AudioData& audio)
{
    const auto numChannels = (std::uint32_t) audio.getNumChannels();
    const auto numFrames = (std::uint32_t) audio.getNumSamples();
    const std::uint32_t bytesPerFrame = numChannels * 4;
    const std::uint32_t dataSize = numFrames * bytesPerFrame;

    std::string out;
    // The header is 58 bytes: 12 for RIFF and WAVE, 26 for fmt with its 18-byte body, 12 for fact
    // and 8 for the data header. The RIFF size leaves out its own first 8, hence 50 + dataSize.
    out.reserve (58 + dataSize);
    out += "RIFF";
    appendLittleEndian (out, 50 + dataSize, 4);
    out += "WAVE";

    out += "fmt ";
    appendLittleEndian (out, 18, 4);
    appendLittleEndian (out, formatFloat, 2);
    appendLittleEndian (out, numChannels, 2);
    appendLittleEndian (out, (std::uint32_t) audio.sampleRate, 4);
    appendLittleEndian (out, (std::uint32_t) audio.sampleRate * bytesPerFrame, 4);
    appendLittleEndian (out, bytesPerFrame, 2);
    appendLittleEndian (out, 32, 2);
    appendLittleEndian (out, 0, 2);

    out += "fact";
    appendLittleEndian (out, 4, 4);
    appendLittleEndian (out, numFrames, 4);

    out += "data";
    appendLittleEndian (out, dataSize, 4);

    for (std::uint32_t frame = 0; frame < numFrames; ++frame)
    {
        for (std::uint32_t channel = 0; channel < numChannels; ++channel)
        {
            std::uint32_t bits;
            // The float's bit pattern is written byte by byte, little-endian.
            std::memcpy (&bits, &audio.channels[channel][frame], sizeof (bits));
            appendLittleEndian (out, bits, 4);
        }
    }

    std::ofstream stream (path, std::ios::binary);
    stream.write (out.data(), (std::streamsize) out.size());

    // Checked after writing, so failing to open the file and failing to write all of it both
    // throw.
    if (! stream)
        throw std::runtime_error ("cannot write " + path);
}

} // namespace vesmarhost

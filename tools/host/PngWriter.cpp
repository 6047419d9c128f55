/*
 * Encodes an RgbImage as a minimal PNG. Each row is prefixed with filter byte 0, and the whole
 * buffer is deflated by zlib in one compress2 call. The file is the fixed PNG signature followed
 * by IHDR, IDAT and IEND chunks. Each chunk is framed with a big-endian length and a zlib CRC-32.
 * Failures come back as false with a message in error, not as exceptions.
 */
#include "tools/host/PngWriter.h"

#include <cstdio>
#include <memory>
#include <zlib.h>

namespace vesmarhost
{

namespace
{
    // PNG stores multi-byte integers most significant byte first: 640 is appended as 00 00 02 80.
    void appendBigEndian32 (std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        out.push_back ((std::uint8_t) (value >> 24));
        out.push_back ((std::uint8_t) (value >> 16));
        out.push_back ((std::uint8_t) (value >> 8));
        out.push_back ((std::uint8_t) value);
    }

    void appendChunk (std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
    {
        appendBigEndian32 (out, (std::uint32_t) data.size());

        const auto typeStart = out.size();
        out.insert (out.end(), type, type + 4);
        out.insert (out.end(), data.begin(), data.end());

        // The checksum covers the chunk's type and data, not its length.
        auto crc = crc32 (0L, Z_NULL, 0);
        // typeStart is taken after the length, so the CRC runs over type plus data; for IEND, with
        // no data, it covers just the four type bytes.
        crc = crc32 (crc, out.data() + typeStart, (uInt) (out.size() - typeStart));
        appendBigEndian32 (out, (std::uint32_t) crc);
    }
}

bool writePng (const std::string& path, const RgbImage& image, std::string& error)
{
    // The size check keeps pixel(0, y) and the row copies below inside the buffer; a 2×2 image
    // needs exactly 12 bytes.
    if (image.width <= 0 || image.height <= 0
        || image.pixels.size() != 3 * (std::size_t) image.width * (std::size_t) image.height)
    {
        error = "the picture is empty or its size does not match its pixels";
        return false;
    }

    // Each row starts with its filter type: 0, none.
    const auto rowBytes = 3 * (std::size_t) image.width;
    std::vector<std::uint8_t> raw;
    // A 2×2 image gives 2 rows of 1 + 6 bytes, 14 in all.
    raw.reserve ((rowBytes + 1) * (std::size_t) image.height);

    for (int y = 0; y < image.height; ++y)
    {
        raw.push_back (0);
        const auto* row = image.pixel (0, y);
        raw.insert (raw.end(), row, row + rowBytes);
    }

    // compressBound gives deflate's worst-case size, so one buffer is enough; compress2 then
    // writes the real length back into compressedSize for the resize.
    auto compressedSize = compressBound ((uLong) raw.size());
    std::vector<std::uint8_t> compressed (compressedSize);

    if (compress2 (compressed.data(), &compressedSize, raw.data(), (uLong) raw.size(), Z_BEST_COMPRESSION) != Z_OK)
    {
        error = "zlib could not compress the picture";
        return false;
    }

    compressed.resize (compressedSize);

    std::vector<std::uint8_t> header;
    appendBigEndian32 (header, (std::uint32_t) image.width);
    appendBigEndian32 (header, (std::uint32_t) image.height);
    header.push_back (8);   // bit depth
    header.push_back (2);   // colour type: truecolour
    header.push_back (0);   // compression: deflate
    header.push_back (0);   // filter method
    header.push_back (0);   // no interlace

    std::vector<std::uint8_t> file { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    appendChunk (file, "IHDR", header);
    appendChunk (file, "IDAT", compressed);
    appendChunk (file, "IEND", {});

    // The unique_ptr closes the file on each early return. The success path releases it and calls
    // fclose itself, so a failing close is reported too.
    std::unique_ptr<std::FILE, int (*) (std::FILE*)> out (std::fopen (path.c_str(), "wb"), &std::fclose);

    if (out == nullptr)
    {
        error = "cannot open " + path + " for writing";
        return false;
    }

    if (std::fwrite (file.data(), 1, file.size(), out.get()) != file.size())
    {
        error = "cannot write " + path;
        return false;
    }

    if (std::fclose (out.release()) != 0)
    {
        error = "cannot finish writing " + path;
        return false;
    }

    return true;
}

} // namespace vesmarhost

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesmarhost
{

/** An 8-bit RGB picture, rows top to bottom, three bytes a pixel. */
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t* pixel (int x, int y) { return pixels.data() + 3 * ((std::size_t) y * (std::size_t) width + (std::size_t) x); }
    const std::uint8_t* pixel (int x, int y) const { return pixels.data() + 3 * ((std::size_t) y * (std::size_t) width + (std::size_t) x); }
};

/** Writes the picture as a PNG file (8-bit truecolour, no interlace).
    Returns false, with the reason in `error`, when it cannot. */
bool writePng (const std::string& path, const RgbImage& image, std::string& error);

} // namespace vesmarhost

/*
 * Copies a window area from the X server into a packed RGB image, three bytes per pixel. It reads
 * each pixel with XGetPixel and scales its red, green and blue fields through the image's masks.
 */
#include "tools/host/X11Capture.h"

#include <X11/Xutil.h>

namespace vesmarhost
{

namespace
{
    // Counts the zero bits below the mask's lowest set bit; a zero mask gives 0.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;

        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }

        return shift;
    }

    // Scales the field to 0 to 255 with rounding: the 5-bit mask 0xf800 has maximum 31, so 31
    // gives 255 and 16 gives (4080 + 15) / 31 = 132.
    std::uint8_t channel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;

        const auto value = (pixel & mask) >> shiftOf (mask);
        const auto maximum = mask >> shiftOf (mask);
        return (std::uint8_t) ((value * 255 + maximum / 2) / maximum);
    }
}

bool captureX11Area (Display* display, Drawable drawable, int width, int height,
                     RgbImage& image, std::string& error, const char* failure)
{
    auto* xImage = XGetImage (display, drawable, 0, 0, (unsigned int) width, (unsigned int) height,
                              AllPlanes, ZPixmap);

    // On failure the image is left as it was.
    if (xImage == nullptr)
    {
        error = failure;
        return false;
    }

    image.width = width;
    image.height = height;
    image.pixels.assign (3 * (std::size_t) image.width * (std::size_t) image.height, 0);

    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const auto value = XGetPixel (xImage, x, y);
            auto* out = image.pixel (x, y);
            out[0] = channel (value, xImage->red_mask);
            out[1] = channel (value, xImage->green_mask);
            out[2] = channel (value, xImage->blue_mask);
        }
    }

    XDestroyImage (xImage);
    return true;
}

} // namespace vesmarhost

#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/**
    Bytes from outside (a file name, an environment variable, a state chunk)
    become text only when they are valid UTF-8.

    The framework turns bytes into a String as if they were UTF-8 without
    checking them: it sizes its buffer by the characters it decodes, which end
    early at some invalid sequences (a lone continuation byte, a lead byte
    followed by anything else), and then copies the raw bytes, past the end of
    the buffer. So every name or path that comes from the file system or the
    environment is checked here first.
*/
struct Utf8Text
{
    /** True when the bytes are complete, strictly valid UTF-8: no overlong
        forms, no surrogates, nothing above U+10FFFF, no character cut off at
        the end. */
    static bool isValid (const char* bytes, size_t numBytes) noexcept;

    /** The bytes as text, or nothing when they are not valid UTF-8 or hold a
        zero byte. */
    static std::optional<juce::String> toString (const char* bytes, size_t numBytes);
};

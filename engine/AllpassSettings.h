#pragma once

/** One all-pass delay stage's settings as a plain record. */
struct AllpassSettings
{
    float gain = 0.0f;
    int delayMs = 0;   // whole milliseconds
};

/*
 * Mirrors the processor's signal flow sample by sample. On each channel the input is scaled, fed
 * through four granulizer-to-resonator chains with sine shaping, blended bilinearly by the pad
 * position or trajectory, half mixed with the diffuser, scaled, DC-blocked and measured, then
 * crossfaded with the dry signal. Parameter changes ramp linearly over rampLength samples, and
 * ramp values are computed once per block for all channels. Construct it with the processor's
 * settings and rate, then call process with the same parameters the processor saw for each block;
 * all state carries across calls.
 */
#pragma once

// The audio path worked out independently from the product's description of
// it, for sample-exact comparison with the processor. It runs its own engine
// objects, given the same settings and grain layouts as the processor's, and
// does everything around them here: the ramps, the gains, the trajectory, the
// blend, the diffuser mix, the DC blocking, the level and the crossfade.

#include "engine/Diffuser.h"
#include "engine/Granulizer.h"
#include "engine/Resonator.h"
#include "processor/settings/EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <memory>

class ReferenceAudioPath
{
public:
    // The raw parameter values, in their own units.
    struct Parameters
    {
        float inGain = 0.0f, xPos = 0.5f, yPos = 0.5f, trajectory = 0.0f;
        float xTrajAmount = 0.1f, xTrajRange = 1.0f, yTrajAmount = 0.1f, yTrajRange = 1.0f;
        float outGain = 0.0f, dryWet = 0.5f;
    };

    // Built as the processor is and then prepared once: the smoothers start
    // from the parameters' defaults (the gains from 0, as factors).
    ReferenceAudioPath (const EngineSettings& settings, double sampleRateToUse, const Parameters& atPreparation)
        : sampleRate (sampleRateToUse)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            diffusers[(size_t) channel] = std::make_unique<Diffuser> (channel == 0 ? 26.0f : 26.1f);
            diffusers[(size_t) channel]->applySettings (settings.diffusers[(size_t) channel]);
            diffusers[(size_t) channel]->prepare (sampleRate);

            for (int chain = 0; chain < 4; ++chain)
            {
                const auto& entry = settings.granulizers[(size_t) chain][(size_t) channel];
                auto& granulizer = granulizers[(size_t) chain][(size_t) channel];
                granulizer = std::make_unique<Granulizer>();
                // A zero layout generation passes no layout, so the granulizer uses its own.
                granulizer->adopt (entry.settings, entry.layoutGeneration != 0 ? &entry.layout : nullptr);
                granulizer->setSampleRate (sampleRate);
                granulizer->reset();

                auto& resonator = resonators[(size_t) chain][(size_t) channel];
                resonator = std::make_unique<Resonator>();
                resonator->applySettings (settings.resonators[(size_t) chain][(size_t) channel]);
            }

            // Computed through a float copy of the rate to match the processor's rounding; at
            // 44100 Hz it is about 0.997143. Each pass of the loop computes the same value.
            dcCoefficient = (float) (1.0 - 126.0 / (double) (float) sampleRate);
        }

        // Multiplying by the float 0.06f, widened to double, keeps its rounding just below 0.06:
        // at 44100 Hz this gives floor(2645.99994) = 2645 samples, not 2646.
        rampLength = (int) std::floor ((double) 0.06f * sampleRate);
        // Scales 256 samples at 44100 Hz to other rates, truncating: 48000 Hz gives 278.
        updateInterval = (int) (sampleRate * 256.0 / 44100.0);
        // The pad starts where the parameters stood when the path was prepared.
        padX = atPreparation.xPos;
        padY = atPreparation.yPos;
    }

    // One block, in place; channels from numIn to numOut - 1 come out silent.
    void process (juce::AudioBuffer<float>& buffer, int numIn, int numOut, const Parameters& p)
    {
        const int n = buffer.getNumSamples();

        for (int channel = numIn; channel < numOut; ++channel)
            buffer.clear (channel, 0, n);

        // Converts decibels to a factor as 10^(dB/20), so -6 dB gives about 0.501; -100 dB and
        // below give exactly 0.
        inGain.setTarget (p.inGain > -100.0f ? std::pow (10.0f, p.inGain * 0.05f) : 0.0f, rampLength);
        outGain.setTarget (p.outGain > -100.0f ? std::pow (10.0f, p.outGain * 0.05f) : 0.0f, rampLength);
        dryWet.setTarget (p.dryWet, rampLength);
        xRamp.setTarget (p.xPos, rampLength);
        yRamp.setTarget (p.yPos, rampLength);

        // Ramps advance once per sample frame, not once per channel, so their values are taken
        // once here and shared by every channel.
        std::vector<float> inValues (n), outValues (n), dryWetValues (n), xValues (n), yValues (n);

        for (int i = 0; i < n; ++i)
        {
            inValues[(size_t) i] = inGain.next();
            outValues[(size_t) i] = outGain.next();
            dryWetValues[(size_t) i] = dryWet.next();
            xValues[(size_t) i] = xRamp.next();
            yValues[(size_t) i] = yRamp.next();
        }

        const bool trajectoryOn = p.trajectory > 0.5f;
        float levelSum = 0.0f;

        for (int channel = 0; channel < numIn; ++channel)
        {
            for (int chain = 0; chain < 4; ++chain)
                resonators[(size_t) chain][(size_t) channel]->updateCoefficient ((float) (1.0 / sampleRate));

            auto* samples = buffer.getWritePointer (channel);
            // Keeps the unprocessed input for the final crossfade, since the buffer is overwritten
            // in place.
            std::vector<float> dry (samples, samples + n);

            for (int i = 0; i < n; ++i)
            {
                // The trajectory advances only during channel 0's pass; later channels use the
                // position it reached at the end of that pass.
                if (channel == 0)
                    trajectoryStep (trajectoryOn, p);

                auto x = samples[i] * inValues[(size_t) i];

                // A non-finite input is replaced by silence before it reaches any feedback state.
                if (! std::isfinite (x))
                    x = 0.0f;

                float r[4];

                for (int chain = 0; chain < 4; ++chain)
                {
                    const auto g = granulizers[(size_t) chain][(size_t) channel]->processSample (x);
                    // Both sines bound their outputs to [-1, 1], so the resonator's input stays
                    // within ±sin(0.9).
                    r[chain] = sinf (resonators[(size_t) chain][(size_t) channel]->processSample (0.9f * sinf (g)));
                }

                const auto X = trajectoryOn ? trajectoryX : juce::jlimit (0.0f, 1.0f, xValues[(size_t) i]);
                const auto Y = trajectoryOn ? trajectoryY : juce::jlimit (0.0f, 1.0f, yValues[(size_t) i]);

                // Bilinear weights: X = Y = 0 selects chain 0 alone, X = 1 with Y = 0 selects
                // chain 1, and X = Y = 0.5 weights each chain 0.25. The bracketing fixes the float
                // summation order so results stay sample-exact.
                const auto t0 = ((1.0f - X) * (1.0f - Y)) * r[0];
                const auto t1 = (X * (1.0f - Y)) * r[1];
                const auto t2 = ((1.0f - X) * Y) * r[2];
                const auto t3 = (X * Y) * r[3];
                const auto m = ((t1 + t0) + t2) + t3;

                diffusers[(size_t) channel]->setDamp (0.7f);
                samples[i] = 0.5f * diffusers[(size_t) channel]->processSample (m) + 0.5f * m;
            }

            double sum = 0.0;

            for (int i = 0; i < n; ++i)
            {
                const auto scaled = samples[i] * outValues[(size_t) i];
                // A one-pole DC blocker, y = x − previous x + c × previous y, whose state persists
                // per channel across blocks.
                const auto y = (scaled - dcInput[(size_t) channel]) + dcCoefficient * dcOutput[(size_t) channel];
                dcInput[(size_t) channel] = scaled;
                dcOutput[(size_t) channel] = y;
                samples[i] = y;
                sum += y * y;
            }

            // The reported level is the mean of the channels' RMS values, each accumulated in
            // double.
            levelSum += n > 0 ? (float) std::sqrt (sum / n) : 0.0f;

            for (int i = 0; i < n; ++i)
            {
                // Equal-power crossfade: w = 0 gives cosine(0) = 1 on the dry signal and
                // cosine(π/2) ≈ 0 on the wet; w = 0.5 gives about 0.708 on each.
                const auto w = juce::jlimit (0.0f, 1.0f, dryWetValues[(size_t) i]);
                const auto a = (float) ((double) w * 3.141592653589793 / 2.0);
                const auto b = (float) ((1.0 - (double) w) * 3.141592653589793 / 2.0);
                samples[i] = cosine (a) * dry[(size_t) i] + cosine (b) * samples[i];
            }
        }

        level = numIn > 0 ? levelSum / (float) numIn : 0.0f;
    }

    // Polynomial cosine for 0 to π/2: it gives 1 at 0, about 0.7077 at π/4 and about 0 at π/2.
    static float cosine (float t)
    {
        return ((t * t * 0.03705f) - 0.4967f) * (t * t) + 1.0f;
    }

    // Public so tests can compare the level, the pad and trajectory positions and the trajectory
    // box with the processor's.
    float level = 0.0f;
    float padX = 0.0f, padY = 0.0f, trajectoryX = 0.0f, trajectoryY = 0.0f;
    float boxXMin = 0.0f, boxXMax = 0.0f, boxYMin = 0.0f, boxYMax = 0.0f;

private:
    // A linear ramp over a set number of samples; for example, from 0 to 1 over 4 samples it
    // yields 0.25, 0.5, 0.75, 1.0. A repeated target is ignored, so an unchanged parameter never
    // restarts its ramp. Once the countdown ends, next returns the target exactly, so rounding
    // drift in current never shows.
    struct Ramp
    {
        float current, target, step = 0.0f;
        int countdown = 0;

        explicit Ramp (float start) : current (start), target (start) {}

        void setTarget (float newTarget, int length)
        {
            if (newTarget == target)
                return;

            target = newTarget;
            countdown = length;

            // A length of zero or less jumps straight to the target.
            if (countdown <= 0)
                current = target;
            else
                step = (target - current) / (float) countdown;
        }

        float next()
        {
            if (countdown <= 0)
                return target;

            --countdown;
            current += step;
            return current;
        }
    };

    // Runs on the first call and then once every updateInterval calls. When on, the pad moves by
    // amount/100 in its current direction inside a box of position ± range clamped to [0, 1].
    // Leaving the box flips that direction and clamps the pad to the edge: padX 0.95 with amount
    // 10 gives 1.05, above boxXMax 1, so padX becomes 1 and moves down next time. When off, the
    // pad follows the parameters and both directions reset to positive.
    void trajectoryStep (bool on, const Parameters& p)
    {
        if (counter == 0)
        {
            if (on)
            {
                const auto dx = p.xTrajAmount * 0.01f;
                const auto dy = p.yTrajAmount * 0.01f;
                const auto x = padX + (directionX ? dx : -dx);
                const auto y = padY + (directionY ? dy : -dy);

                boxXMin = juce::jlimit (0.0f, 1.0f, p.xPos - p.xTrajRange);
                boxXMax = juce::jlimit (0.0f, 1.0f, p.xPos + p.xTrajRange);
                boxYMin = juce::jlimit (0.0f, 1.0f, p.yPos - p.yTrajRange);
                boxYMax = juce::jlimit (0.0f, 1.0f, p.yPos + p.yTrajRange);

                if (x < boxXMin || x > boxXMax) directionX = ! directionX;
                if (y < boxYMin || y > boxYMax) directionY = ! directionY;

                padX = x < boxXMin ? boxXMin : std::min (boxXMax, x);
                padY = y < boxYMin ? boxYMin : std::min (boxYMax, y);
                trajectoryX = padX;
                trajectoryY = padY;
            }
            else
            {
                padX = p.xPos;
                padY = p.yPos;
                directionX = directionY = true;
            }
        }

        // The counter wraps to 0, so the next update comes updateInterval calls later.
        if (++counter >= updateInterval)
            counter = 0;
    }

    double sampleRate;
    int rampLength = 0, updateInterval = 256, counter = 0;
    bool directionX = true, directionY = true;

    // Ramps start from the parameters' defaults: both gain factors 0, the mix and both positions
    // 0.5.
    Ramp inGain { 0.0f }, outGain { 0.0f }, dryWet { 0.5f }, xRamp { 0.5f }, yRamp { 0.5f };

    std::array<std::array<std::unique_ptr<Granulizer>, 2>, 4> granulizers;
    std::array<std::array<std::unique_ptr<Resonator>, 2>, 4> resonators;
    std::array<std::unique_ptr<Diffuser>, 2> diffusers;
    // DC blocker state per channel, starting at zero and kept across blocks.
    std::array<float, 2> dcInput {}, dcOutput {};
    float dcCoefficient = 0.0f;
};

#include "plugin/VstBoundaryGuard.h"

#include "processor/ProcessingLimits.h"

#include <algorithm>

namespace
{
    // The framework's wrapper starts with this block size until a host sets one.
    constexpr VstIntPtr frameworkDefaultBlockSize = 1024;

    template <typename Sample>
    Sample* offsetChannel (Sample* channel, int frames) noexcept
    {
        return channel != nullptr ? channel + frames : nullptr;
    }
}

//==============================================================================
void VstBoundaryGuard::install (AEffect& effect)
{
    auto* guard = new VstBoundaryGuard (effect);

    effect.object = guard;
    effect.dispatcher = dispatcherCallback;
    effect.setParameter = setParameterCallback;
    effect.getParameter = getParameterCallback;
    effect.processReplacing = processReplacingCallback;

    if (effect.processDoubleReplacing != nullptr)
        effect.processDoubleReplacing = processDoubleReplacingCallback;
}

VstBoundaryGuard::VstBoundaryGuard (const AEffect& frameworkEffect)
    : framework (frameworkEffect),
      announcedBlockSize (frameworkDefaultBlockSize),
      preparedBlockSize (blockSizeToPrepare (frameworkDefaultBlockSize))
{
}

VstBoundaryGuard& VstBoundaryGuard::of (AEffect* effect) noexcept
{
    return *static_cast<VstBoundaryGuard*> (effect->object);
}

int VstBoundaryGuard::blockSizeToPrepare (VstIntPtr announced) noexcept
{
    return ProcessingLimits::blockSizeToPrepare ((int) std::clamp<VstIntPtr> (announced, -1, ProcessingLimits::largestPreparedBlockSize));
}

//==============================================================================
VstIntPtr VstBoundaryGuard::dispatcherCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    try
    {
        auto& guard = of (effect);

        if (opcode == effClose)
            return guard.close();

        return guard.dispatch (opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

void VstBoundaryGuard::processReplacingCallback (AEffect* effect, float** inputs, float** outputs, int numFrames)
{
    auto& guard = of (effect);
    guard.process (inputs, outputs, numFrames, guard.framework.processReplacing);
}

void VstBoundaryGuard::processDoubleReplacingCallback (AEffect* effect, double** inputs, double** outputs, int numFrames)
{
    auto& guard = of (effect);
    guard.process (inputs, outputs, numFrames, guard.framework.processDoubleReplacing);
}

void VstBoundaryGuard::setParameterCallback (AEffect* effect, int index, float value)
{
    try
    {
        auto& guard = of (effect);
        guard.framework.setParameter (&guard.framework, index, value);
    }
    catch (...)
    {
    }
}

float VstBoundaryGuard::getParameterCallback (AEffect* effect, int index)
{
    try
    {
        auto& guard = of (effect);
        return guard.framework.getParameter (&guard.framework, index);
    }
    catch (...)
    {
        return 0.0f;
    }
}

//==============================================================================
VstIntPtr VstBoundaryGuard::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effMainsChanged:   return switchOnOrOff (index, value, ptr, opt);
        case effSetBlockSize:   return setBlockSize (index, value, ptr, opt);
        case effProcessEvents:  return handOnEvents (index, value, ptr, opt);
        case effEditOpen:       return openEditor (index, value, ptr, opt);

        case effGetChunk:
        case effSetChunk:       return chunkHandOut.pass (framework, opcode, index, value, ptr, opt);

        case effEditClose:
            editorOpen = false;
            return forward (opcode, index, value, ptr, opt);

        case effSetSampleRate:
        {
            // Read by a preparation, which may run on the audio thread (see process).
            const ProcessCallGate::Closure closure (gate);
            return forward (opcode, index, value, ptr, opt);
        }

        default:
            return forward (opcode, index, value, ptr, opt);
    }
}

VstIntPtr VstBoundaryGuard::forward (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return framework.dispatcher (&framework, opcode, index, value, ptr, opt);
}

VstIntPtr VstBoundaryGuard::switchOnOrOff (int index, VstIntPtr value, void* ptr, float opt)
{
    const ProcessCallGate::Closure closure (gate);

    if (value != 0)
    {
        // The block size announced while on reaches the framework now.
        preparedBlockSize = blockSizeToPrepare (announcedBlockSize);
        forward (effSetBlockSize, 0, preparedBlockSize, nullptr, 0.0f);

        // Switching on empties the framework's event buffer.
        eventScreen.startNextBlock();
        switchState = Switch::on;
    }
    else if (switchState == Switch::on)
    {
        switchState = Switch::off;
    }

    return forward (effMainsChanged, index, value, ptr, opt);
}

VstIntPtr VstBoundaryGuard::setBlockSize (int index, VstIntPtr value, void* ptr, float opt)
{
    const ProcessCallGate::Closure closure (gate);
    announcedBlockSize = value;

    // While on, the framework's buffers are sized for the block size it was
    // switched on with; a new one waits for the next switch-on.
    if (switchState == Switch::on)
        return 0;

    preparedBlockSize = blockSizeToPrepare (value);
    return forward (effSetBlockSize, index, preparedBlockSize, ptr, opt);
}

VstIntPtr VstBoundaryGuard::handOnEvents (int index, VstIntPtr value, void* ptr, float opt)
{
    // Events come on the audio thread, just before its block.
    const ProcessCallGate::Passage passage (gate);

    if (! passage.isOpen() || switchState == Switch::off)
        return 1;

    return forward (effProcessEvents, index, value, eventScreen.screen (static_cast<const VstEvents*> (ptr)), opt);
}

VstIntPtr VstBoundaryGuard::openEditor (int index, VstIntPtr value, void* ptr, float opt)
{
    // The framework closes an editor that is open before it opens one.
    const auto opened = forward (effEditOpen, index, value, ptr, opt);
    editorOpen = opened != 0;
    return opened;
}

VstIntPtr VstBoundaryGuard::close()
{
    try
    {
        const ProcessCallGate::Closure closure (gate);

        // The host's own close request for the editor makes this thread the
        // framework's message thread while the editor goes; the close request
        // for the plug-in would leave the editor to be deleted later, while
        // the framework's message thread may still be painting it.
        if (editorOpen)
        {
            editorOpen = false;
            forward (effEditClose, 0, 0, nullptr, 0.0f);
        }

        // This deletes the framework's wrapper and the record the host holds.
        forward (effClose, 0, 0, nullptr, 0.0f);
    }
    catch (...)
    {
    }

    delete this;
    return 1;
}

//==============================================================================
template <typename Sample, typename FrameworkProcess>
void VstBoundaryGuard::process (Sample** inputs, Sample** outputs, int numFrames, FrameworkProcess frameworkProcess) noexcept
{
    const auto frames = std::max (0, numFrames);
    const ProcessCallGate::Passage passage (gate);

    if (! passage.isOpen() || switchState == Switch::off)
    {
        writeSilence (outputs, frames);
        return;
    }

    try
    {
        if (frames <= preparedBlockSize)
        {
            frameworkProcess (&framework, inputs, outputs, frames);
        }
        else
        {
            Sample* pieceInputs[maximumChannels];
            Sample* pieceOutputs[maximumChannels];

            for (int done = 0; done < frames;)
            {
                const auto length = std::min (preparedBlockSize, frames - done);

                for (int channel = 0; channel < framework.numInputs; ++channel)
                    pieceInputs[channel] = offsetChannel (inputs[channel], done);

                for (int channel = 0; channel < framework.numOutputs; ++channel)
                    pieceOutputs[channel] = offsetChannel (outputs[channel], done);

                frameworkProcess (&framework, pieceInputs, pieceOutputs, length);
                done += length;
            }
        }

        // Before the first switch-on, the framework has just switched itself on.
        if (switchState.load() == Switch::neverOn)
            switchState = Switch::on;

        eventScreen.startNextBlock();
    }
    catch (...)
    {
        writeSilence (outputs, frames);
    }
}

template <typename Sample>
void VstBoundaryGuard::writeSilence (Sample** outputs, int numFrames) const noexcept
{
    if (outputs == nullptr)
        return;

    for (int channel = 0; channel < framework.numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            std::fill_n (outputs[channel], numFrames, Sample());
}

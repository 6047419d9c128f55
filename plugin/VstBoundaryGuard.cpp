#include "plugin/VstBoundaryGuard.h"

#include "plugin/EditorIdleTurn.h"
#include "plugin/VstRequestTable.h"
#include "processor/ProcessingLimits.h"

#include <algorithm>
#include <thread>

namespace
{
    // The framework's wrapper starts with these until a host sets them.
    constexpr VstIntPtr frameworkDefaultBlockSize = 1024;
    constexpr float frameworkDefaultSampleRate = 44100.0f;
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
      preparedBlockSize (blockSizeToPrepare (frameworkDefaultBlockSize)),
      preparedSampleRate (frameworkDefaultSampleRate),
      announcedBlockSize (frameworkDefaultBlockSize),
      announcedSampleRate (frameworkDefaultSampleRate)
{
    standIns.prepare (framework.numOutputs, preparedBlockSize);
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
            return guard.closeNowOrAfterProcessCall();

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
    if (! VstRequestTable::hasItsPointers (opcode, value, ptr))
        return 0;

    if (auto* call = ProcessCallScope::ofThisThread (this))
        if (const auto answer = answerFromInside (*call, opcode, index, value, opt))
            return *answer;

    switch (opcode)
    {
        case effMainsChanged:   return switchOnOrOff (value != 0);
        case effSetBlockSize:   return setBlockSize (value);
        case effSetSampleRate:  return setSampleRate (opt);
        case effProcessEvents:  return handOnEvents (index, value, ptr, opt);
        case effEditOpen:       return openEditor (index, value, ptr, opt);
        case effEditIdle:       return idleEditor (index, value, ptr, opt);

        case effGetChunk:
        case effSetChunk:       return chunkHandOut.pass (framework, opcode, index, value, ptr, opt);

        case effEditClose:
            editorOpen = false;
            return forward (opcode, index, value, ptr, opt);

        default:
            return forward (opcode, index, value, ptr, opt);
    }
}

std::optional<VstIntPtr> VstBoundaryGuard::answerFromInside (ProcessCallScope& call, int opcode, int index, VstIntPtr value, float opt)
{
    // The host answers a callback the framework makes while it processes on
    // this thread: nothing here may wait for that process call.
    switch (opcode)
    {
        case effMainsChanged:
            call.requestSwitch (value != 0);
            return 0;

        case effSetBlockSize:
            announcedBlockSize = value;
            return 0;

        case effSetSampleRate:
            announcedSampleRate = opt;
            return 0;

        default:
            break;
    }

    // The framework would make the audio thread its editor's event thread.
    if (VstRequestTable::concernsEditor (opcode, index, value))
        return 0;

    return std::nullopt;
}

VstIntPtr VstBoundaryGuard::forward (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return framework.dispatcher (&framework, opcode, index, value, ptr, opt);
}

VstIntPtr VstBoundaryGuard::switchOnOrOff (bool on)
{
    const ProcessCallGate::Closure closure (gate);
    return switchWhileClosed (on);
}

VstIntPtr VstBoundaryGuard::switchWhileClosed (bool on)
{
    if (on)
    {
        // What was announced while on, or from inside a process call,
        // reaches the framework now.
        handOverSampleRate (announcedSampleRate);
        handOverBlockSize (blockSizeToPrepare (announcedBlockSize));

        // Switching on empties the framework's event buffer.
        eventScreen.startNextBlock();
        switchState = Switch::on;
    }
    else if (switchState == Switch::on)
    {
        switchState = Switch::off;
    }

    return forward (effMainsChanged, 0, on ? 1 : 0, nullptr, 0.0f);
}

VstIntPtr VstBoundaryGuard::setBlockSize (VstIntPtr size)
{
    announcedBlockSize = size;

    // While on, the framework's buffers are sized for the block size it was
    // switched on with; a new one waits for the next switch-on, and process
    // calls go on.
    if (switchState == Switch::on || blockSizeToPrepare (size) == preparedBlockSize)
        return 0;

    // Read by a preparation, which may run on the audio thread (see process).
    const ProcessCallGate::Closure closure (gate);

    if (switchState != Switch::on)
        handOverBlockSize (blockSizeToPrepare (size));

    return 0;
}

VstIntPtr VstBoundaryGuard::setSampleRate (float rate)
{
    announcedSampleRate = rate;

    // Only a preparation reads the rate: while on, a new one waits for the
    // next switch-on, and process calls go on.
    if (switchState == Switch::on || rate == preparedSampleRate)
        return 0;

    const ProcessCallGate::Closure closure (gate);

    if (switchState != Switch::on)
        handOverSampleRate (rate);

    return 0;
}

void VstBoundaryGuard::handOverBlockSize (int size)
{
    // First, since it may throw: the stand-ins must fit every piece.
    standIns.prepare (framework.numOutputs, size);
    preparedBlockSize = size;
    forward (effSetBlockSize, 0, size, nullptr, 0.0f);
}

void VstBoundaryGuard::handOverSampleRate (float rate)
{
    preparedSampleRate = rate;
    forward (effSetSampleRate, 0, 0, nullptr, rate);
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

VstIntPtr VstBoundaryGuard::idleEditor (int index, VstIntPtr value, void* ptr, float opt)
{
    const EditorIdleTurn turn;
    return turn.isTaken() ? forward (effEditIdle, index, value, ptr, opt) : 0;
}

VstIntPtr VstBoundaryGuard::closeNowOrAfterProcessCall()
{
    if (auto* call = ProcessCallScope::ofThisThread (this))
    {
        call->requestClose();
        return 1;
    }

    return close();
}

VstIntPtr VstBoundaryGuard::close()
{
    try
    {
        const ProcessCallGate::Closure closure (gate);

        // A process call on another thread may still be carrying out what
        // was asked from inside it; a switch it carries out now yields to
        // this closure, so it is soon done with the guard.
        while (processCallsUnderway.load() != 0)
            std::this_thread::yield();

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
    processCallsUnderway.fetch_add (1);
    ProcessCallScope::Requests requests;

    {
        const ProcessCallScope call (this);
        processThroughGate (inputs, outputs, numFrames, frameworkProcess);
        requests = call.getRequests();
    }

    if (requests.switchTo != ProcessCallScope::Requests::Switch::none)
        carryOutSwitch (requests.switchTo == ProcessCallScope::Requests::Switch::on);

    // The call's last touch of the guard, which a close on another thread
    // may delete from now on; a close asked for from inside comes after it,
    // and deletes the guard itself.
    processCallsUnderway.fetch_sub (1);

    if (requests.close)
        close();
}

template <typename Sample, typename FrameworkProcess>
void VstBoundaryGuard::processThroughGate (Sample** inputs, Sample** outputs, int numFrames, FrameworkProcess frameworkProcess) noexcept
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
        const int blockSize = preparedBlockSize.load (std::memory_order_relaxed);

        if (frames <= blockSize
             && MissingChannelStandIns::areAllThere (inputs, framework.numInputs)
             && MissingChannelStandIns::areAllThere (outputs, framework.numOutputs))
        {
            frameworkProcess (&framework, inputs, outputs, frames);
        }
        else
        {
            Sample* pieceInputs[maximumChannels];
            Sample* pieceOutputs[maximumChannels];
            int done = 0;

            do
            {
                const auto length = std::min (blockSize, frames - done);
                standIns.pointInputs (inputs, framework.numInputs, done, length, pieceInputs);
                standIns.pointOutputs (outputs, framework.numOutputs, done, pieceOutputs);

                frameworkProcess (&framework, pieceInputs, pieceOutputs, length);
                done += length;
            }
            while (done < frames);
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

void VstBoundaryGuard::carryOutSwitch (bool on) noexcept
{
    // The host asked from inside the call: this thread is the host's again,
    // and the host may hold its own locks around the call. A switch or a
    // reconfiguration another thread is making meanwhile was asked for
    // later, and may itself be waiting for the host: this switch yields to
    // it rather than wait.
    try
    {
        const ProcessCallGate::Closure closure (gate, std::try_to_lock);

        if (closure.holdsGate())
            switchWhileClosed (on);
    }
    catch (...)
    {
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

#pragma once

#include "plugin/ChunkHandOut.h"
#include "plugin/MissingChannelStandIns.h"
#include "plugin/ProcessCallGate.h"
#include "plugin/ProcessCallScope.h"
#include "plugin/VstEventScreen.h"

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <optional>

/** Stands between the host and the framework's VST 2.4 wrapper, which ships
    in the library and breaks on what real hosts do. The host keeps the effect
    record the framework made; its functions become the guard's, which call
    the framework's own. What the guard does for each:

    - Process calls: the wrapper copies shared or missing output channels into
      buffers of twice the block size it was last told, so the guard keeps
      that size within the limits the processor prepares for (a size of 0 or
      less counts as 1024, at most 65536), hands it over only while the
      plug-in is off, and passes a longer host block in pieces of it, over the
      host's own buffers. A channel the host leaves out (a null pointer, or no
      array at all) gets a stand-in: silence for an input, a buffer nobody
      reads for an output. A negative frame count counts as 0. A call after
      the plug-in was switched off writes silence (the wrapper's buffers are
      gone then); a call before it was ever switched on goes through, since
      the framework then prepares the plug-in itself. A call that meets a
      switch on or off, or a block size or rate handed to the framework, from
      another thread writes silence instead of using what that call frees (see
      ProcessCallGate). A block size or rate announced while the plug-in is
      on changes nothing a process call reads: it is kept for the next
      switch-on, as the framework keeps them, and process calls go on.
    - Requests from inside a process call (a host answering the callbacks the
      framework makes while it processes) never wait for that call, which is
      their own thread's: a block size or rate is kept for the next switch-on,
      a switch on or off and closing take effect when the call has returned,
      and editor requests get 0 and do nothing (see ProcessCallScope). Such
      a switch yields to a switch or reconfiguration that another thread is
      making meanwhile, which may be waiting for the host's locks; a close
      from another thread waits until the call has done with the guard.
    - Requests that need a pointer and come without one get 0 and do nothing
      (see VstRequestTable).
    - Events: screened by a VstEventScreen.
    - State chunks: handed out by a ChunkHandOut, so that each host thread
      keeps the chunk it was handed whatever other threads ask meanwhile.
    - The editor's idle calls: one at a time in the whole process (see
      EditorIdleTurn).
    - Closing: an editor still open is closed first, on the host's thread as
      the host's own close request does it, before the framework deletes the
      plug-in and, with it, what the editor's window still paints from.
    - Every call: no exception reaches the host, which may be written in C.
      A process call that throws leaves silence.

    The host keeps the record, so the guard finds itself through it: the
    framework's functions find their wrapper through the record's `object`
    field alone, so the record the host holds names the guard there, and the
    guard calls the framework with a copy of the record that still names the
    wrapper. The guard deletes itself when the host closes the plug-in.
*/
class VstBoundaryGuard
{
public:
    /** Puts a new guard in front of the effect record the framework's entry
        point returned. */
    static void install (AEffect& effect);

    /** The most channels the framework's wrapper gives a bus, and so the
        most input or output channels of the record. */
    static constexpr int maximumChannels = 64;

private:
    explicit VstBoundaryGuard (const AEffect& frameworkEffect);

    static VstBoundaryGuard& of (AEffect* effect) noexcept;

    static VstIntPtr dispatcherCallback (AEffect*, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    static void processReplacingCallback (AEffect*, float** inputs, float** outputs, int numFrames);
    static void processDoubleReplacingCallback (AEffect*, double** inputs, double** outputs, int numFrames);
    static void setParameterCallback (AEffect*, int index, float value);
    static float getParameterCallback (AEffect*, int index);

    //==============================================================================
    VstIntPtr dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr forward (int opcode, int index, VstIntPtr value, void* ptr, float opt);

    /** The answer to a request made from inside a process call on this
        thread, for the requests that get another one there; nothing for the
        rest, which are served as from any other thread. */
    std::optional<VstIntPtr> answerFromInside (ProcessCallScope& call, int opcode, int index, VstIntPtr value, float opt);

    VstIntPtr switchOnOrOff (bool on);
    VstIntPtr switchWhileClosed (bool on);
    VstIntPtr setBlockSize (VstIntPtr size);
    VstIntPtr setSampleRate (float rate);
    VstIntPtr handOnEvents (int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr openEditor (int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr idleEditor (int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr closeNowOrAfterProcessCall();
    VstIntPtr close();

    // Only while the gate is closed, or before any process call.
    void handOverBlockSize (int size);
    void handOverSampleRate (float rate);

    template <typename Sample, typename FrameworkProcess>
    void process (Sample** inputs, Sample** outputs, int numFrames, FrameworkProcess frameworkProcess) noexcept;

    template <typename Sample, typename FrameworkProcess>
    void processThroughGate (Sample** inputs, Sample** outputs, int numFrames, FrameworkProcess frameworkProcess) noexcept;

    void carryOutSwitch (bool on) noexcept;

    template <typename Sample>
    void writeSilence (Sample** outputs, int numFrames) const noexcept;

    /** The block size the framework is handed for what the host announced. */
    static int blockSizeToPrepare (VstIntPtr announced) noexcept;

    //==============================================================================
    // The framework's record as it made it, still naming its wrapper.
    AEffect framework;

    enum class Switch { neverOn, on, off };

    // Changed by the host's other threads only while the gate is closed, so
    // a process call inside the gate reads them unchanged. The audio thread
    // itself moves the switch from neverOn to on.
    std::atomic<Switch> switchState { Switch::neverOn };
    std::atomic<int> preparedBlockSize;              // what the framework was last handed
    std::atomic<float> preparedSampleRate;           // likewise
    MissingChannelStandIns standIns;                 // for blocks of preparedBlockSize

    // The latest the host announced, from any thread: handed over at the
    // next switch-on, or at once while the plug-in is not on.
    std::atomic<VstIntPtr> announcedBlockSize;
    std::atomic<float> announcedSampleRate;

    bool editorOpen = false;         // the host's editor thread only

    ProcessCallGate gate;

    // Process calls from their start to their last touch of the guard, the
    // switch asked for from inside them included: a close from another
    // thread waits for them before it deletes the guard.
    std::atomic<int> processCallsUnderway { 0 };

    VstEventScreen eventScreen;
    ChunkHandOut chunkHandOut;

    VstBoundaryGuard (const VstBoundaryGuard&) = delete;
    VstBoundaryGuard& operator= (const VstBoundaryGuard&) = delete;
};

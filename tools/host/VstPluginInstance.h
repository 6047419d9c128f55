#pragma once

#include "tools/host/SharedLibrary.h"

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vesmarhost
{

/** One plug-in instance loaded the way a VST 2.4 host loads it: the library
    is opened, its VSTPluginMain entry point is called with this host's
    callback, and everything after that goes through the effect record's
    dispatcher and its process, get-parameter and set-parameter functions.

    The host side answers the plug-in's requests like a plain host (version
    2400, the sample rate and block size it was prepared with, 0 for whatever
    it does not know) and records every request it receives.
*/
class VstPluginInstance
{
public:
    /** A request the plug-in made to the host. */
    struct HostRequest
    {
        int opcode = 0;
        int index = 0;
        std::intptr_t value = 0;
        float opt = 0.0f;
    };

    /** Loads the library and creates and opens one instance; on failure
        returns nullptr and says why in error. */
    static std::unique_ptr<VstPluginInstance> load (const std::string& libraryPath, std::string& error);

    /** Switches the instance off, closes it and then unloads the library. */
    ~VstPluginInstance();

    VstPluginInstance (const VstPluginInstance&) = delete;
    VstPluginInstance& operator= (const VstPluginInstance&) = delete;

    //==============================================================================
    /** The effect record as the plug-in filled it. */
    const AEffect& getEffect() const noexcept    { return *effect; }

    /** Sends a request to the plug-in's dispatcher. */
    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    //==============================================================================
    // What a host reads about the plug-in.
    std::string getEffectName();
    std::string getVendorString();
    std::string getProductString();
    VstIntPtr getVendorVersion();
    VstIntPtr getVstVersion();
    VstIntPtr getPlugCategory();
    VstIntPtr getTailSize();
    VstIntPtr canDo (const std::string& capability);

    int getNumParameters() const noexcept        { return effect->numParams; }
    int getNumPrograms() const noexcept          { return effect->numPrograms; }
    int getNumInputs() const noexcept            { return effect->numInputs; }
    int getNumOutputs() const noexcept           { return effect->numOutputs; }
    int getUniqueId() const noexcept             { return effect->uniqueID; }
    int getVersion() const noexcept              { return effect->version; }
    int getInitialDelay() const noexcept         { return effect->initialDelay; }
    VstIntPtr getFlags() const noexcept          { return effect->flags; }
    bool hasFlag (int flag) const noexcept       { return (effect->flags & flag) != 0; }

    std::string getProgramName();
    std::string getProgramNameIndexed (int program);

    //==============================================================================
    // Parameters, by host index; values are normalised, 0 to 1.
    std::string getParameterName (int index);
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);
    float getParameter (int index);
    void setParameter (int index, float normalisedValue);

    /** Hands the plug-in a text for a parameter, as a host's text entry does;
        false when the plug-in does not take it. */
    bool setParameterFromText (int index, const std::string& text);

    /** The display text at a normalised value: sets the value, reads the text. */
    std::string getParameterDisplayAt (int index, float normalisedValue);

    //==============================================================================
    // Processing.
    /** Sets the sample rate and the largest block size and switches the
        plug-in on (which makes it prepare). Switches it off first if it was on. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Switches the plug-in off. */
    void suspend();

    /** Hands the plug-in a sample rate and a largest block size without
        switching it on or off, as a host does before the first block or, out
        of turn, while the plug-in is on. */
    void announce (double sampleRate, int maximumBlockSize);

    /** Switches the plug-in on with what was last announced. */
    void resume();

    bool isPrepared() const noexcept             { return resumed; }

    /** One call of the plug-in's process-replacing function. The input and
        output channel arrays hold getNumInputs() and getNumOutputs() pointers. */
    void processReplacing (float** inputs, float** outputs, int numSamples);

    /** Hands the plug-in the events for the next block, as a host does just
        before the process call; returns the plug-in's answer. */
    VstIntPtr sendEvents (VstEvents* events);

    //==============================================================================
    // The host side.
    /** The requests the plug-in made since the last call, oldest first. */
    std::vector<HostRequest> takeHostRequests();

    /** The text buffer size used for every text request: the longest any
        plug-in may write plus room to spot one that writes more. */
    static constexpr int textBufferSize = 512;

private:
    VstPluginInstance (std::unique_ptr<SharedLibrary> library);

    static VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answerHostRequest (int opcode, int index, VstIntPtr value, void* ptr, float opt);

    std::string requestText (int opcode, int index = 0);

    std::unique_ptr<SharedLibrary> library;
    AEffect* effect = nullptr;

    double sampleRate = 44100.0;
    int blockSize = 1024;
    bool resumed = false;

    std::mutex requestsLock;
    std::vector<HostRequest> hostRequests;
};

} // namespace vesmarhost

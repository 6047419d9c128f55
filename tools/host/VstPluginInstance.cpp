/*
 * Hosts one VST 2 plug-in: load opens the library, calls its entry point with hostCallback, checks
 * the returned effect record and sends effOpen; after that, every request goes through dispatch or
 * the record's own process and parameter functions. Text queries share requestText and its
 * fixed-size buffer. prepare, announce, resume and suspend keep the resumed flag, and the rate and
 * block size that answerHostRequest reports back. Each call the plug-in makes into the host is
 * recorded under requestsLock until takeHostRequests collects it.
 */
#include "tools/host/VstPluginInstance.h"

#include <cstring>

namespace vesmarhost
{

namespace
{
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    // The instance whose entry point is running: the plug-in may call the host
    // before the host has its effect record.
    thread_local VstPluginInstance* instanceBeingCreated = nullptr;
}

// Each failure returns nullptr with error set. An instance dropped before effect is stored sends
// no request from its destructor and only releases the library.
std::unique_ptr<VstPluginInstance> VstPluginInstance::load (const std::string& libraryPath, std::string& error)
{
    auto library = std::make_unique<SharedLibrary> (libraryPath);

    if (! library->isOpen())
    {
        error = "cannot load " + libraryPath + ": " + library->getError();
        return nullptr;
    }

    auto entryPoint = reinterpret_cast<EntryPoint> (library->findSymbol ("VSTPluginMain"));

    if (entryPoint == nullptr)
        entryPoint = reinterpret_cast<EntryPoint> (library->findSymbol ("main"));

    if (entryPoint == nullptr)
    {
        error = libraryPath + " has no VSTPluginMain entry point";
        return nullptr;
    }

    std::unique_ptr<VstPluginInstance> instance (new VstPluginInstance (std::move (library)));

    // The per-thread pointer is set only around the entry-point call and cleared right after, so
    // later callbacks without a user pointer find no instance rather than a stale one.
    instanceBeingCreated = instance.get();
    auto* effect = entryPoint (&VstPluginInstance::hostCallback);
    instanceBeingCreated = nullptr;

    if (effect == nullptr || effect->magic != kEffectMagic)
    {
        error = libraryPath + " created no plug-in";
        return nullptr;
    }

    // From here on, hostCallback finds the instance through effect->user; effOpen is sent only
    // once both links exist.
    effect->user = instance.get();
    instance->effect = effect;
    instance->dispatch (effOpen);
    return instance;
}

VstPluginInstance::VstPluginInstance (std::unique_ptr<SharedLibrary> libraryToUse)
    : library (std::move (libraryToUse))
{
}

// The library member is destroyed after this body, so the plug-in's code stays loaded through
// suspend and effClose.
VstPluginInstance::~VstPluginInstance()
{
    if (effect != nullptr)
    {
        suspend();
        // effClose deletes the plug-in: the effect record is gone afterwards.
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
        effect = nullptr;
    }
}

VstIntPtr VstPluginInstance::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
std::string VstPluginInstance::requestText (int opcode, int index)
{
    // Zeroing the buffer makes a plug-in that writes nothing yield an empty string. Forcing the
    // last byte to zero after the call means a plug-in that fills all textBufferSize bytes still
    // gives a terminated string.
    char text[textBufferSize];
    std::memset (text, 0, sizeof (text));
    dispatch (opcode, index, 0, text, 0.0f);
    text[textBufferSize - 1] = 0;
    return text;
}

std::string VstPluginInstance::getEffectName()      { return requestText (effGetEffectName); }
std::string VstPluginInstance::getVendorString()    { return requestText (effGetVendorString); }
std::string VstPluginInstance::getProductString()   { return requestText (effGetProductString); }
VstIntPtr VstPluginInstance::getVendorVersion()     { return dispatch (effGetVendorVersion); }
VstIntPtr VstPluginInstance::getVstVersion()        { return dispatch (effGetVstVersion); }
VstIntPtr VstPluginInstance::getPlugCategory()      { return dispatch (effGetPlugCategory); }

VstIntPtr VstPluginInstance::getTailSize()
{
   #if defined (__GNUC__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wdeprecated-declarations"
   #endif
    // The declarations know this request only by name, and so does the plug-in
    // built on them: both sides use the same number.
    return dispatch (effGetTailSize);
   #if defined (__GNUC__)
    #pragma GCC diagnostic pop
   #endif
}

VstIntPtr VstPluginInstance::canDo (const std::string& capability)
{
    // The dispatcher takes a writable pointer, so the capability goes in a zero-terminated copy of
    // its own.
    std::vector<char> text (capability.begin(), capability.end());
    text.push_back (0);
    return dispatch (effCanDo, 0, 0, text.data(), 0.0f);
}

std::string VstPluginInstance::getProgramName()                   { return requestText (effGetProgramName); }
std::string VstPluginInstance::getProgramNameIndexed (int program) { return requestText (effGetProgramNameIndexed, program); }

//==============================================================================
std::string VstPluginInstance::getParameterName (int index)      { return requestText (effGetParamName, index); }
std::string VstPluginInstance::getParameterLabel (int index)     { return requestText (effGetParamLabel, index); }
std::string VstPluginInstance::getParameterDisplay (int index)   { return requestText (effGetParamDisplay, index); }

float VstPluginInstance::getParameter (int index)
{
    return effect->getParameter (effect, index);
}

void VstPluginInstance::setParameter (int index, float normalisedValue)
{
    effect->setParameter (effect, index, normalisedValue);
}

bool VstPluginInstance::setParameterFromText (int index, const std::string& text)
{
    std::vector<char> buffer (text.begin(), text.end());
    buffer.push_back (0);
    return dispatch (effString2Parameter, index, 0, buffer.data(), 0.0f) != 0;
}

std::string VstPluginInstance::getParameterDisplayAt (int index, float normalisedValue)
{
    // The parameter keeps normalisedValue after the display text is read.
    setParameter (index, normalisedValue);
    return getParameterDisplay (index);
}

//==============================================================================
void VstPluginInstance::prepare (double newSampleRate, int maximumBlockSize)
{
    // The plug-in is switched off before the new rate and block size reach it, then switched on to
    // prepare with them.
    suspend();
    announce (newSampleRate, maximumBlockSize);
    resume();
}

void VstPluginInstance::announce (double newSampleRate, int maximumBlockSize)
{
    // These are stored before the plug-in hears them, so an audioMasterGetSampleRate or
    // audioMasterGetBlockSize sent while it handles these requests already answers the new values.
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;

    dispatch (effSetSampleRate, 0, 0, nullptr, (float) newSampleRate);
    dispatch (effSetBlockSize, 0, maximumBlockSize, nullptr, 0.0f);
}

void VstPluginInstance::resume()
{
    dispatch (effMainsChanged, 0, 1, nullptr, 0.0f);
    resumed = true;
}

void VstPluginInstance::suspend()
{
    // Only a resumed plug-in gets the switch-off request, so repeated calls, like the
    // destructor's, send it at most once.
    if (resumed)
    {
        dispatch (effMainsChanged, 0, 0, nullptr, 0.0f);
        resumed = false;
    }
}

void VstPluginInstance::processReplacing (float** inputs, float** outputs, int numSamples)
{
    effect->processReplacing (effect, inputs, outputs, numSamples);
}

VstIntPtr VstPluginInstance::sendEvents (VstEvents* events)
{
    return dispatch (effProcessEvents, 0, 0, events, 0.0f);
}

//==============================================================================
std::vector<VstPluginInstance::HostRequest> VstPluginInstance::takeHostRequests()
{
    // Swapping under the lock empties the stored list, so each request is returned once.
    const std::lock_guard<std::mutex> lock (requestsLock);
    std::vector<HostRequest> requests;
    requests.swap (hostRequests);
    return requests;
}

VstIntPtr VstPluginInstance::hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // effect->user is set only once load has the record; until then, calls from the thread running
    // the entry point reach the instance through instanceBeingCreated.
    auto* instance = (effect != nullptr && effect->user != nullptr) ? static_cast<VstPluginInstance*> (effect->user)
                                                                     : instanceBeingCreated;

    // Without any instance, only the version question is answered, with the same 2400.
    if (instance == nullptr)
        return opcode == audioMasterVersion ? 2400 : 0;

    return instance->answerHostRequest (opcode, index, value, ptr, opt);
}

VstIntPtr VstPluginInstance::answerHostRequest (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    {
        const std::lock_guard<std::mutex> lock (requestsLock);
        // The request is recorded before it is answered, in its own scope so the lock is not held
        // while answering; ptr is not kept.
        hostRequests.push_back ({ opcode, index, value, opt });
    }

    switch (opcode)
    {
        case audioMasterVersion:        return 2400;
        // The rate is truncated to a whole number: 44100.0 answers 44100, and 88200.5 would answer
        // 88200.
        case audioMasterGetSampleRate:  return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize:   return blockSize;

        case audioMasterGetVendorString:
            std::strcpy (static_cast<char*> (ptr), "vesmar-host");
            return 1;

        case audioMasterGetProductString:
            std::strcpy (static_cast<char*> (ptr), "vesmar-host");
            return 1;

        case audioMasterGetVendorVersion:
            return 1;

        // Any other request answers 0, having still been recorded above.
        default:
            return 0;
    }
}

} // namespace vesmarhost

#pragma once

#include "tests/host/PluginUnderTest.h"

#include "tools/host/SharedLibrary.h"

#include <functional>

namespace vesmarhosttest
{
    /** The built plug-in under a host that answers its requests as a plain
        host does (2400 for the version, 0 for everything else), except that a
        test may have it call the plug-in back first from inside one kind of
        request, as some hosts do. Unlike our host tool, it records nothing,
        so answering allocates nothing.
    */
    class ScriptedHost
    {
    public:
        ScriptedHost()
        {
            using EntryPoint = AEffect* (*) (audioMasterCallback);

            if (auto entryPoint = reinterpret_cast<EntryPoint> (library.findSymbol ("VSTPluginMain")))
                effect = entryPoint (answer);

            if (effect == nullptr)
            {
                ADD_FAILURE() << "cannot load " << getPluginLibraryPath() << ": " << library.getError();
                return;
            }

            effect->user = this;
            dispatch (effOpen);
        }

        /** Closes the plug-in, unless it closed itself. */
        ~ScriptedHost()
        {
            if (effect != nullptr)
                dispatch (effClose);
        }

        ScriptedHost (const ScriptedHost&) = delete;
        ScriptedHost& operator= (const ScriptedHost&) = delete;

        /** From now on, each request `hostOpcode` from the plug-in first runs
            `callBack`, on the plug-in's thread. */
        void callBackFrom (int hostOpcode, std::function<void()> callBack)
        {
            callBackOpcode = hostOpcode;
            callBackFromRequest = std::move (callBack);
        }

        /** From now on, every request from the plug-in first runs
            `callBack` with the request's opcode, on the plug-in's thread,
            after the one callBackFrom() set, if any. */
        void callBackFromEvery (std::function<void (int hostOpcode)> callBack)
        {
            callBackFromAnyRequest = std::move (callBack);
        }

        bool isLoaded() const noexcept    { return effect != nullptr; }

        VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
        {
            return effect->dispatcher (effect, opcode, index, value, ptr, opt);
        }

        /** Tells the plug-in the rate and block size, and switches nothing on. */
        void announce (float sampleRate, VstIntPtr blockSize)
        {
            dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
            dispatch (effSetBlockSize, 0, blockSize);
        }

        void prepare (float sampleRate, VstIntPtr blockSize)
        {
            announce (sampleRate, blockSize);
            dispatch (effMainsChanged, 0, 1);
        }

        void process (float** inputs, float** outputs, int numFrames)
        {
            effect->processReplacing (effect, inputs, outputs, numFrames);
        }

        /** The plug-in was closed from inside a call: it is gone once that returns. */
        void forgetClosedPlugin() noexcept    { effect = nullptr; }

    private:
        static VstIntPtr answer (AEffect* effect, int opcode, int, VstIntPtr, void*, float)
        {
            if (effect != nullptr && effect->user != nullptr)
            {
                auto& host = *static_cast<ScriptedHost*> (effect->user);

                if (opcode == host.callBackOpcode && host.callBackFromRequest)
                    host.callBackFromRequest();

                if (host.callBackFromAnyRequest)
                    host.callBackFromAnyRequest (opcode);
            }

            return opcode == audioMasterVersion ? 2400 : 0;
        }

        vesmarhost::SharedLibrary library { getPluginLibraryPath() };
        AEffect* effect = nullptr;
        int callBackOpcode = -1;
        std::function<void()> callBackFromRequest;
        std::function<void (int)> callBackFromAnyRequest;
    };
}

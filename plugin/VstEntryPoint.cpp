// The library's VST 2.4 entry point, in front of the framework's.
//
// The framework's wrapper is compiled with its entry point renamed (see
// plugin/CMakeLists.txt), so the host finds this one under the interface's
// name, VSTPluginMain, and under the older name "main", which the link points
// here too. It lets the framework create the plug-in, then puts a
// VstBoundaryGuard between the host and the framework's effect record.

#include "plugin/VstBoundaryGuard.h"

extern "C"
{
    // The framework's own entry point, under the name it is compiled with.
    AEffect* vesmarFrameworkVstPluginMain (audioMasterCallback hostCallback);

    __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback hostCallback);
}

AEffect* VSTPluginMain (audioMasterCallback hostCallback)
{
    AEffect* effect = nullptr;

    try
    {
        effect = vesmarFrameworkVstPluginMain (hostCallback);

        if (effect != nullptr)
            VstBoundaryGuard::install (*effect);

        return effect;
    }
    catch (...)
    {
        // No guard could be made: the host gets no plug-in, and the one the
        // framework made is closed again.
        if (effect != nullptr)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);

        return nullptr;
    }
}

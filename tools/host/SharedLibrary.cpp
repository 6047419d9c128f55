#include "tools/host/SharedLibrary.h"

#include <dlfcn.h>

namespace vesmarhost
{

SharedLibrary::SharedLibrary (const std::string& path)
{
    // RTLD_LOCAL keeps the plug-in's symbols to itself, as hosts load them.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        if (const auto* message = dlerror())
            error = message;
}

SharedLibrary::~SharedLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* SharedLibrary::findSymbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}

} // namespace vesmarhost

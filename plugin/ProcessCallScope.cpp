#include "plugin/ProcessCallScope.h"

namespace
{
    // The innermost scope of the calling thread.
    thread_local ProcessCallScope* innermostScope = nullptr;
}

ProcessCallScope::ProcessCallScope (const void* ownerOfTheCall) noexcept
    : owner (ownerOfTheCall),
      innermost (innermostScope),
      outer (innermost)
{
    innermost = this;
}

ProcessCallScope::~ProcessCallScope()
{
    innermost = outer;
}

ProcessCallScope* ProcessCallScope::ofThisThread (const void* ownerOfTheCall) noexcept
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        if (scope->owner == ownerOfTheCall)
            return scope;

    return nullptr;
}

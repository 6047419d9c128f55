/*
 * Walks the thread's scope chain innermost first, returning the first scope with a matching owner.
 */
#include "plugin/ProcessCallScope.h"

ProcessCallScope* ProcessCallScope::ofThisThread (const void* ownerOfTheCall) noexcept
{
    for (auto* scope = innermost; scope != nullptr; scope = scope->outer)
        if (scope->owner == ownerOfTheCall)
            return scope;

    return nullptr;
}

#pragma once

/**
    What stands at a path, told apart with the two calls lstat and stat,
    which a signal handler may make: so the crash handler and the code
    outside it that hands a file to the framework ask the same question the
    same way.
*/
struct PathKind
{
    enum class Kind
    {
        missing,        ///< nothing at all (a link to nothing is not missing)
        regularFile,    ///< a regular file, or a link to one
        other           ///< anything else, or a place that cannot be looked at
    };

    /** Looks at the path; safe inside a signal handler. */
    static Kind of (const char* path) noexcept;
};

#pragma once

#include <sys/types.h>
#include <cstddef>

/**
    The system calls that writing a file whole is made of, one virtual function
    each. Every one returns what the system call returns and leaves its error
    in errno.

    The writer (WholeFileWriter) goes through an object of this class rather
    than calling the system itself, so that a disk that fails in a given way (full
    after so many bytes, read-only) can stand in for the real one wherever a
    file of ours is written.
*/
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    /** The calls of the system itself. */
    static FileSystemCalls& ofSystem();

    /** Makes a new file for writing, failing when the path already exists;
        a descriptor, or -1. */
    virtual int createNew (const char* path, mode_t mode);

    /** Gives the open file this mode (permissions included); 0, or -1. */
    virtual int changeMode (int descriptor, mode_t mode);

    /** Writes up to size bytes; how many were written, or -1. */
    virtual ssize_t write (int descriptor, const void* data, size_t size);

    /** Waits until what was written is on the disk; 0, or -1. */
    virtual int sync (int descriptor);

    /** Closes the descriptor; 0, or -1 (it is closed all the same). */
    virtual int close (int descriptor);

    /** Gives the file the new path, replacing what was there; 0, or -1. */
    virtual int rename (const char* from, const char* to);

    /** Removes the file; 0, or -1. */
    virtual int remove (const char* path);
};

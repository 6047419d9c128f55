#pragma once

#include <string>

namespace vesmarhost
{

/** A shared library loaded with dlopen and closed when this goes away. */
class SharedLibrary
{
public:
    /** Loads the library; isOpen() says whether that worked, getError() why not. */
    explicit SharedLibrary (const std::string& path);
    ~SharedLibrary();

    SharedLibrary (const SharedLibrary&) = delete;
    SharedLibrary& operator= (const SharedLibrary&) = delete;

    bool isOpen() const noexcept                 { return handle != nullptr; }
    const std::string& getError() const noexcept { return error; }

    /** The address of an exported symbol, or nullptr. */
    void* findSymbol (const char* name) const;

private:
    void* handle = nullptr;
    std::string error;
};

} // namespace vesmarhost

// vesmar-host: a small command-line VST 2.4 host for trying out and testing
// the plug-in (see `vesmar-host --help`).

#include "tools/host/HostCommandLine.h"

#include <iostream>

int main (int argc, char** argv)
{
    vesmarhost::HostCommandLine commandLine;
    return commandLine.run ({ argv + 1, argv + argc }, std::cout, std::cerr);
}

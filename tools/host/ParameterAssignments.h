#pragma once

#include <string>
#include <vector>

namespace vesmarhost
{

class VstPluginInstance;

/** Normalised parameter values given on the command line as INDEX=VALUE
    (for example "9=0.5" for the tenth parameter at its middle). */
class ParameterAssignments
{
public:
    /** Parses the texts; throws std::invalid_argument for a malformed one, a
        negative index or a value outside 0 to 1. */
    explicit ParameterAssignments (const std::vector<std::string>& texts);

    /** Sets every value through the plug-in's set-parameter function, in order;
        throws std::invalid_argument for an index the plug-in does not have. */
    void applyTo (VstPluginInstance& instance) const;

    bool isEmpty() const noexcept   { return assignments.empty(); }

    /** The parameters by host index, as the help text lists them. */
    static std::string getHelp();

private:
    struct Assignment
    {
        int index;
        float value;
        std::string text;   // as given, for messages
    };

    std::vector<Assignment> assignments;
};

} // namespace vesmarhost

/*
 * Parses --set INDEX=VALUE texts up front and applies them to a loaded instance later, keeping
 * each original text for error messages.
 */
#include "tools/host/ParameterAssignments.h"

#include "tools/host/ArgumentList.h"
#include "tools/host/VstPluginInstance.h"

#include <stdexcept>

namespace vesmarhost
{

ParameterAssignments::ParameterAssignments (const std::vector<std::string>& texts)
{
    for (const auto& text : texts)
    {
        // The split is at the first '=', so the index is everything before it and the value
        // everything after.
        const auto equals = text.find ('=');

        if (equals == std::string::npos)
            throw std::invalid_argument ("--set " + text + ": expected INDEX=VALUE");

        const auto what = "--set " + text;
        const auto index = parseInteger (text.substr (0, equals), what + ", the parameter index");
        const auto value = parseNormalisedValue (text.substr (equals + 1), what);

        // Refused before the plug-in loads; the upper end depends on the plug-in.
        if (index < 0)
            throw std::invalid_argument (what + ": a parameter index is 0 or more");

        assignments.push_back ({ index, (float) value, text });
    }
}

void ParameterAssignments::applyTo (VstPluginInstance& instance) const
{
    const auto numParameters = instance.getNumParameters();

    // Assignments are set in command-line order, so a repeated index ends at its last value; one
    // out of range throws after the earlier ones were already set. With 10 parameters, "12=0.5" is
    // refused as having indices 0 to 9.
    for (const auto& assignment : assignments)
    {
        if (assignment.index >= numParameters)
            throw std::invalid_argument ("--set " + assignment.text + ": the plug-in has no parameter "
                                         + std::to_string (assignment.index) + " (its indices are 0 to "
                                         + std::to_string (numParameters - 1) + ")");

        instance.setParameter (assignment.index, assignment.value);
    }
}

std::string ParameterAssignments::getHelp()
{
    // The text is fixed here and not read from the plug-in.
    return "parameters (--set INDEX=VALUE takes a normalised VALUE from 0 to 1):\n"
           "  0 input gain, 1 and 2 the pad's X and Y, 3 the trajectory switch,\n"
           "  4 to 7 the trajectory's X rate, X range, Y rate and Y range,\n"
           "  8 output gain, 9 dry/wet\n";
}

} // namespace vesmarhost

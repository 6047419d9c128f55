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
        const auto equals = text.find ('=');

        if (equals == std::string::npos)
            throw std::invalid_argument ("'" + text + "' is not INDEX=VALUE");

        const auto index = parseInteger (text.substr (0, equals), "parameter index");
        const auto value = parseNumber (text.substr (equals + 1), "normalised parameter value");
        assignments.emplace_back (index, (float) value);
    }
}

void ParameterAssignments::applyTo (VstPluginInstance& instance) const
{
    for (const auto& [index, value] : assignments)
    {
        if (index < 0 || index >= instance.getNumParameters())
            throw std::invalid_argument ("the plug-in has no parameter " + std::to_string (index));

        instance.setParameter (index, value);
    }
}

} // namespace vesmarhost

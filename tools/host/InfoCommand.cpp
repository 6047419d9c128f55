/*
 * Implements the info command: it parses its options, loads one instance, applies any --set values
 * and prints the plug-in's self-description, its answers to capability texts and a per-parameter
 * listing. The describe helpers only format the flag word, the identifier and can-do answers.
 * printParameters can also ask each parameter's display text at extra normalised values. It then
 * puts the parameter back to the value it had when its listing began.
 */
#include "tools/host/InfoCommand.h"

#include "tools/host/ParameterAssignments.h"
#include "tools/host/VstPluginInstance.h"

#include <cstdint>
#include <iomanip>
#include <sstream>

namespace vesmarhost
{

std::string InfoCommand::getName() const
{
    return "info";
}

std::string InfoCommand::getUsage() const
{
    return "info LIBRARY [--set INDEX=VALUE]... [--can-do TEXT]... [--at VALUE]...\n"
           "    prints what a host sees; --set sets normalised parameter values first,\n"
           "    --can-do asks capability texts (default: the usual ones),\n"
           "    --at also shows every parameter's text at these normalised values";
}

std::vector<std::string> InfoCommand::getDefaultCapabilities()
{
    return { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
             "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents",
             "receiveVstTimeInfo", "conformsToWindowRules", "bypass",
             "openCloseAnyThread", "MPE", "supportsViewDpiScaling", "hasCockosExtensions" };
}

std::string InfoCommand::describeFlags (long flags)
{
    static const std::pair<long, const char*> names[] =
    {
        { effFlagsHasEditor,          "has-editor" },
        { effFlagsCanReplacing,       "can-replacing" },
        { effFlagsProgramChunks,      "program-chunks" },
        { effFlagsIsSynth,            "is-synth" },
        { effFlagsNoSoundInStop,      "no-sound-in-stop" },
        { effFlagsCanDoubleReplacing, "can-double-replacing" },
    };

    std::string text;
    // unnamed starts as all the bits and loses each one the table names, so what remains is
    // printed once as other:N. For example, has-editor plus one bit missing from the table gives
    // "has-editor other:N", with N that bit's value; zero flags give an empty text.
    auto unnamed = flags;

    for (const auto& [bit, name] : names)
    {
        if ((flags & bit) != 0)
        {
            text += (text.empty() ? "" : " ") + std::string (name);
            unnamed &= ~bit;
        }
    }

    if (unnamed != 0)
        text += (text.empty() ? "" : " ") + std::string ("other:") + std::to_string (unnamed);

    return text;
}

std::string InfoCommand::describeUniqueId (int uniqueId)
{
    std::string text;

    // The identifier is read as four bytes from the top down, so 0x41424344 gives "ABCD"; a byte
    // outside printable 32 to 126 shows as '?', whichever sign char has.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = (char) ((unsigned) uniqueId >> shift);
        text += (c >= 32 && c < 127) ? c : '?';
    }

    return text;
}

std::string InfoCommand::describeCapabilityAnswer (VstIntPtr answer)
{
    auto text = std::to_string (answer);

    // Anything but yes (1), no (-1) and don't know (0) is a magic value, such
    // as a framework's 0xbeef0000, which reads as one only in hex.
    if (answer < -1 || answer > 1)
    {
        // A negative answer that fits in 32 bits is shown as its 32-bit pattern, so -2 gives "-2
        // (0xfffffffe)" rather than sixteen hex digits; 2 gives "2 (0x2)".
        const auto fitsIn32Bits = answer >= INT32_MIN && answer <= INT32_MAX;
        std::ostringstream hex;
        hex << "0x" << std::hex << (fitsIn32Bits ? (std::uint64_t) (std::uint32_t) answer : (std::uint64_t) answer);
        text += " (" + hex.str() + ")";
    }

    return text;
}

int InfoCommand::run (ArgumentList& arguments, std::ostream& out, std::ostream& errors)
{
    // All options are taken before the positional library path, and requireArguments runs only
    // after that, so anything nothing claimed is reported.
    const ParameterAssignments assignments (arguments.takeAllOptions ("--set"));
    auto capabilities = arguments.takeAllOptions ("--can-do");

    std::vector<float> values;

    for (const auto& text : arguments.takeAllOptions ("--at"))
        values.push_back ((float) parseNormalisedValue (text, "--at"));

    const auto libraryPath = arguments.takePositional();

    requireArguments (libraryPath.has_value(), arguments);

    auto instance = loadPlugin (*libraryPath, errors);

    if (instance == nullptr)
        return 1;

    // --set values are applied before anything is read, so the printed values and display texts
    // reflect them; an index the plug-in lacks throws and ends the command with exit code 2.
    assignments.applyTo (*instance);

    // Capabilities given on the command line replace the default list entirely rather than adding
    // to it.
    if (capabilities.empty())
        capabilities = getDefaultCapabilities();

    const auto flags = (long) instance->getFlags();

    out << "library: " << *libraryPath << "\n"
        << "effect name: \"" << instance->getEffectName() << "\"\n"
        << "vendor: \"" << instance->getVendorString() << "\"\n"
        << "product: \"" << instance->getProductString() << "\"\n"
        << "vendor version: " << instance->getVendorVersion() << "\n"
        << "VST version: " << instance->getVstVersion() << "\n"
        << "unique id: " << instance->getUniqueId() << " (" << describeUniqueId (instance->getUniqueId()) << ")\n"
        << "version: " << instance->getVersion() << "\n"
        << "category: " << instance->getPlugCategory() << "\n"
        << "flags: " << flags << " (" << describeFlags (flags) << ")\n"
        << "inputs: " << instance->getNumInputs() << "\n"
        << "outputs: " << instance->getNumOutputs() << "\n"
        << "parameters: " << instance->getNumParameters() << "\n"
        << "programs: " << instance->getNumPrograms() << "\n"
        << "initial delay: " << instance->getInitialDelay() << "\n"
        << "tail size: " << instance->getTailSize() << "\n"
        << "can do:\n";

    for (const auto& capability : capabilities)
        out << "  \"" << capability << "\": " << describeCapabilityAnswer (instance->canDo (capability)) << "\n";

    printParameters (*instance, values, out);
    return 0;
}

void InfoCommand::printParameters (VstPluginInstance& instance, const std::vector<float>& values, std::ostream& out)
{
    out << "parameter list:\n";

    for (int index = 0; index < instance.getNumParameters(); ++index)
    {
        const auto current = instance.getParameter (index);

        out << "  " << index << ": name \"" << instance.getParameterName (index) << "\""
            << ", label \"" << instance.getParameterLabel (index) << "\""
            << ", value " << current << " \"" << instance.getParameterDisplay (index) << "\"";

        for (auto value : values)
            out << ", at " << value << " \"" << instance.getParameterDisplayAt (index, value) << "\"";

        // Once extra values were asked, the value read at the start is set again, so each
        // parameter ends where its listing began.
        if (! values.empty())
            instance.setParameter (index, current);

        out << "\n";
    }
}

} // namespace vesmarhost

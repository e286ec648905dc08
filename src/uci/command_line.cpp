/*
 * Turns the argument list into a CommandLine. Value switches take the argument after them,
 * --continue sets resume, and the first other "--" argument is kept as unknown.
 * test_suite_request_complete decides whether a suite run has all it needs, and the text functions
 * build its warning and help.
 */
#include "uci/command_line.h"

#include <limits>

#include "board/number_text.h"

namespace quarvel {

namespace {

// rfind from position 0 only tests the prefix.
bool starts_with_dashes(const std::string& argument) { return argument.rfind("--", 0) == 0; }

bool is_value_switch(const std::string& argument) {
    return argument == "--sts" || argument == "--depth" || argument == "--movetime" ||
           argument == "--output";
}

// Only value switches reach here, so any name other than the first three is --output. Numbers take
// the full range of their type as bounds.
void take_value(CommandLine& commandLine, const std::string& name, const std::string& value) {
    if (name == "--sts") {
        commandLine.epdFile = value;
        // Set even when the value is empty; completeness is judged separately.
        commandLine.testSuiteRequested = true;
    } else if (name == "--depth") {
        commandLine.depth = static_cast<std::int32_t>(saturating_atoi(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    } else if (name == "--movetime") {
        commandLine.movetime = saturating_atoi(value, std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max());
    } else {
        commandLine.reportBase = value;
    }
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine commandLine;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        // A value switch given last has no value and falls through. For example ["--depth"]
        // records "--depth" as the unknown switch.
        if (is_value_switch(argument) && i + 1 < args.size()) {
            // The value is taken whatever it holds, even when it looks like a switch.
            take_value(commandLine, argument, args[i + 1]);
            ++i;
        } else if (argument == "--continue") {
            commandLine.resume = true;
        } else if (starts_with_dashes(argument) && commandLine.firstUnknownSwitch.empty()) {
            commandLine.firstUnknownSwitch = argument;
        }
    }
    return commandLine;
}

bool test_suite_request_complete(const CommandLine& commandLine) {
    // For example depth 0 with movetime 500 is complete, while 0 and 0 is not; negative limits
    // count as absent.
    return !commandLine.epdFile.empty() && !commandLine.reportBase.empty() &&
           (commandLine.depth >= 1 || commandLine.movetime >= 1);
}

std::string unknown_switch_message(const std::string& argument) {
    return "info string argument non reconnu : " + argument +
           " (bascule en mode UCI normal si aucun --sts valide "
           "n'est fourni par ailleurs -- verifier l'orthographe)\n";
}

std::string usage_text(const std::string& programName) {
    return "Usage: " + programName +
           " --sts <fichier.epd> (--depth <N> | --movetime <ms>) --output <base_rapport> [--continue]\n"
           "  --depth et --movetime peuvent etre combines : la recherche de chaque\n"
           "  position s'arrete a la premiere limite atteinte (pas de priorite de l'un\n"
           "  sur l'autre). Au moins un des deux est requis.\n"
           "  Produit <base_rapport>.txt et <base_rapport>.csv, ecrits au fur et a mesure.\n"
           "  --continue : reprend un test interrompu (meme fichier EPD requis) au lieu de\n"
           "               redemarrer depuis zero (comportement par defaut sans cette option).\n";
}

}  // namespace quarvel

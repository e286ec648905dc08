/*
 * Entry point. It protects standard output first, then runs either the UCI loop or the test-suite
 * runner, depending on the switches. An unknown switch is reported but is not fatal. A test-suite
 * request without all its parts prints the usage text and exits with 1.
 */
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "sts/sts_runner.h"
#include "uci/command_line.h"
#include "uci/console_output.h"
#include "uci/uci_loop.h"

using namespace quarvel;

int main(int argc, char** argv) {
    // This must come before anything is written, so that library output can never land on the
    // protocol stream.
    protect_protocol_output();
    if (argc <= 1) {
        uci_loop();
        return 0;
    }

    const CommandLine commandLine = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.firstUnknownSwitch.empty())
        write_stderr(unknown_switch_message(commandLine.firstUnknownSwitch));

    // Any command line without a test-suite request ends up in the UCI loop, exactly as a bare
    // start does.
    if (!commandLine.testSuiteRequested) {
        uci_loop();
        return 0;
    }
    if (!test_suite_request_complete(commandLine)) {
        write_stderr(usage_text(argv[0]));
        return 1;
    }
    // The suite loads the configuration itself, because uci_loop, which normally does it, does not
    // run here.
    load_config(DEFAULT_CONFIG_FILE, g_config);
    run_sts_suite(commandLine.epdFile, commandLine.depth, commandLine.movetime, commandLine.reportBase,
                  commandLine.resume);
    return 0;
}

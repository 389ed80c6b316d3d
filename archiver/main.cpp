// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_command.h"
#include "zip_os.h"
#include "zip_options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace corvane::zip;
    const std::vector<std::string> args = os::arguments(argc, argv);
    const ParseResult parsed = parseArguments(args);
    // A parse error stops before any file is touched and exits with the bad-arguments code;
    // otherwise run turns the options into the exit status.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zip error: Invalid command arguments (%s)\n", parsed.error.c_str());
        return exitcode::badArguments;
    }
    return run(parsed.options);
}

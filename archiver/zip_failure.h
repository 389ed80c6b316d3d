// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "zip_format.h"

#include <stdexcept>
#include <string>

namespace corvane::zip {

// A problem that ends the run with an exit code and one line on stderr.
struct Failure : std::runtime_error {
    Failure(int code, const std::string& message, Problem problem = Problem::none)
        : std::runtime_error(message), code(code), problem(problem)
    {
    }
    int code;
    Problem problem; // what is wrong with the archive being updated, if that is the failure
};

} // namespace corvane::zip

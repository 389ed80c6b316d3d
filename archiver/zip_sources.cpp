// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_sources.h"

#include "zip_failure.h"

#include <cstdio>
#include <map>

namespace corvane::zip {

std::vector<Source> collectSources(const Options& options, const OldArchive& old)
{
    std::vector<Source> sources;
    // byName maps each entry name to its index in sources, so that a second file with the same
    // name can be compared with the first one that took it.
    std::map<std::string, std::size_t> byName;
    // Failures to read do not stop the loop. Every unreadable file is gathered here so that all of
    // them are reported before the single Failure is thrown.
    std::vector<std::string> unreadable;
    for (const std::string& path : options.files) {
        NameResult name = entryName(path, options.junkPaths);
        // A bad entry name ends the run at once, before the file itself is looked at.
        if (!name.error.empty())
            throw Failure(exitcode::badArguments, "Invalid command arguments (" + name.error + ")");
        os::FileInfo status;
        std::string error;
        if (os::inspect(path, status, error) != os::Found::yes) {
            unreadable.push_back(path + " (" + error + ")");
            continue;
        }
        // The archive may well be named among its own inputs by a wildcard
        // in a script; like Info-ZIP, it is not packed into itself.
        if (old.exists() && status.sameFile(old.status()))
            continue;
        Source source;
        source.path = path;
        source.name = name.name;
        if (status.directory) {
            // With junkPaths set, directories are dropped silently rather than counted as
            // unreadable.
            if (options.junkPaths)
                continue; // a folder entry without its path means nothing
            source.directory = true;
            // The trailing slash marks a directory entry. A folder "maps" and a file "maps"
            // therefore get the names "maps/" and "maps" and do not clash.
            source.name += '/';
        } else if (!status.regular) {
            unreadable.push_back(path + " (not a regular file)");
            continue;
        } else {
            // Only regular files are tried for reading; directories are never opened.
            if (!os::readable(path, error)) {
                unreadable.push_back(path + " (" + error + ")");
                continue;
            }
        }
        // emplace keeps the first index when the name is already taken. For example, with
        // junkPaths, "a/x.bsp" and then "b/x.bsp" both map to "x.bsp", and the second fails.
        const auto [it, inserted] = byName.emplace(source.name, sources.size());
        if (!inserted) {
            const Source& first = sources[it->second];
            // The paths are compared as strings, exactly as given.
            if (first.path == source.path)
                continue; // the same file named twice
            std::fprintf(stderr,
                         "\tzip warning:   first full name: %s\n"
                         "                      second full name: %s\n"
                         "                     name in zip file repeated: %s\n",
                         first.path.c_str(), source.path.c_str(), source.name.c_str());
            throw Failure(exitcode::badArguments,
                          "Invalid command arguments (cannot repeat names in zip file)");
        }
        sources.push_back(std::move(source));
    }
    if (!unreadable.empty()) {
        // All but the last are printed here. The last goes into the Failure's message, so each is
        // shown once; the list is known not to be empty.
        for (std::size_t i = 0; i + 1 < unreadable.size(); ++i)
            std::fprintf(stderr, "zip error: Could not open for reading: %s\n", unreadable[i].c_str());
        throw Failure(exitcode::cannotRead, "Could not open for reading: " + unreadable.back());
    }
    return sources;
}

} // namespace corvane::zip

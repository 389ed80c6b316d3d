// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_plan.h"

#include <map>

namespace corvane::zip {

// emplace keeps the first index of any repeated new name. Old entries are walked in order, then
// unplaced new files are appended. E.g. old [a,b,b] and new [b,c] give keepOld 0, addNew 0
// replacing, and addNew 1; the second b is dropped.
std::vector<PlanStep> planEntries(const std::vector<std::string>& oldNames,
                                  const std::vector<std::string>& newNames)
{
    std::map<std::string, std::size_t> newByName;
    for (std::size_t i = 0; i < newNames.size(); ++i)
        newByName.emplace(newNames[i], i);
    std::vector<PlanStep> steps;
    std::vector<bool> placed(newNames.size(), false);
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        const auto found = newByName.find(oldNames[i]);
        if (found == newByName.end()) {
            steps.push_back({PlanStep::Kind::keepOld, i, false});
        } else if (!placed[found->second]) {
            steps.push_back({PlanStep::Kind::addNew, found->second, true});
            placed[found->second] = true;
        }
    }
    for (std::size_t i = 0; i < newNames.size(); ++i)
        if (!placed[i])
            steps.push_back({PlanStep::Kind::addNew, i, false});
    return steps;
}

} // namespace corvane::zip

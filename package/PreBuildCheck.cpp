// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "package/PreBuildCheck.h"

#include "package/SlotFacts.h"

#include <QLineEdit>

namespace corvane {

namespace {

bool isEmpty(const QLineEdit *box)
{
    // A box holding only spaces counts as empty, but a box holding only a tab does not.
    return trimBlanks(box->text()).isEmpty();
}

QString enterMessage(const QString &label)
{
    // For example, "Please enter a Map Shortname."
    return QStringLiteral("Please enter a ") + label + QStringLiteral(".");
}

} // namespace

std::optional<QString> preBuildCheck(const PackageDescription &description, CheckRules rules)
{
    // The rules are checked in a fixed order and only the first broken one is reported, so a
    // missing short name hides every other problem.
    if (isEmpty(description.ShortName))
        return enterMessage(QStringLiteral("Map Shortname"));
    // ProfileSave skips only this rule, which lets a profile be saved before a save location is
    // chosen.
    if (rules == CheckRules::Build && isEmpty(description.SaveLocation))
        return enterMessage(QStringLiteral("Save Location"));
    // The label comes from the slot's facts, giving "Please select a BSP File to add."
    if (isEmpty(description.files.BSP))
        return QStringLiteral("Please select a ") + QLatin1String(factsOf(Slot::BSP).label)
            + QStringLiteral(" to add.");
    // "an" fits the label "Arena File". Of the seven slots, only BSP and Arena are required; the
    // other five may stay empty.
    if (isEmpty(description.files.ArenaFile))
        return QStringLiteral("Please select an ") + QLatin1String(factsOf(Slot::ArenaFile).label)
            + QStringLiteral(" to add.");
    // Returning nullopt means every required box for these rules holds text.
    return std::nullopt;
}

} // namespace corvane

// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/ProfileMenu.h"

#include "package/PreBuildCheck.h"
#include "platform/Platform.h"
#include "platform/Product.h"
#include "profiles/SettingsStore.h"
#include "profiles/pfrForm.h"

#include <QAction>
#include <QLineEdit>
#include <QVariant>

namespace corvane {

namespace {

// Property key under which each item keeps its raw slot name, apart from the escaped caption that
// the menu shows.
const char slotNameProperty[] = "slotName";

} // namespace

QString itemSlotName(const QAction *item)
{
    const QVariant stored = item->property(slotNameProperty);
    // Until the menu first opens, the design caption is the name.
    return stored.isValid() ? stored.toString() : item->text();
}

void setItemSlotName(QAction *item, const QString &slotName)
{
    // The raw name is stored before the caption is built, so itemSlotName returns exactly what was
    // passed in, whatever escaping the caption gets.
    item->setProperty(slotNameProperty, slotName);
    // A lone "&" would make the next letter an access key and vanish.
    QString caption = slotName;
    // For example the name "R&D" gets the caption "R&&D", which the menu shows as "R&D".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    item->setText(caption);
}

QStringList itemSlotNames(const ProfileItems &items)
{
    QStringList names;
    // Names come out in item order, so index i stands for slot i + 1, the order ChooseProfileSlot
    // reads them in.
    for (const QAction *item : items)
        names << itemSlotName(item);
    return names;
}

void reloadProfileCaptions(const ProfileItems &items, const SettingsStore &store)
{
    // Items are indexed from 0 and slots from 1; a slot with no stored name gets its default
    // caption, such as "Profile 3", because readSlotName falls back to it.
    for (int n = 1; n <= profileSlotCount; ++n)
        setItemSlotName(items[n - 1], readSlotName(store, n));
}

void chooseProfileItem(int n, const ProfileItems &items, const ProfileFields &fields, const SettingsStore &store,
                       Platform &platform)
{
    // Emptiness is judged from the item's name, not the store, and only the whole default name of
    // that same slot counts; n must lie in 1..profileSlotCount because items[n - 1] is not
    // checked.
    if (itemSlotName(items[n - 1]) == defaultSlotName(n)) {
        platform.messageBox(QStringLiteral("The Profile you selected appears to be empty."), FlagsStop, productName());
        return;
    }
    // The values themselves come from the store under "Prf<n>", not from the menu.
    LoadProfile(store, fields, slotKey(n));
}

void saveMapProfile(const ProfileItems &items, const PackageDescription &description, const SettingsStore &store,
                    Platform &platform)
{
    // The check comes first so that a description failing the ProfileSave rules writes nothing;
    // its failure text is shown as it stands.
    if (const auto failure = preBuildCheck(description, CheckRules::ProfileSave)) {
        platform.messageBox(*failure, FlagsExclamation, productName());
        return;
    }
    // The slot is chosen from the names the items hold, so it follows what the menu last showed.
    const auto key = ChooseProfileSlot(description.ShortName->text(), itemSlotNames(items));
    if (!key) {
        platform.messageBox(QStringLiteral("All of the profile slots are currently in use. Please use the ")
                                + QLatin1Char('"') + QStringLiteral("Organise Profiles") + QLatin1Char('"')
                                + QStringLiteral(" feature to remove an existing profile"),
                            FlagsOkOnly, productName());
        return;
    }
    // SaveProfile's result is not looked at here; writeAll has already told the user of a failed
    // write.
    SaveProfile(store, ProfileFields{description.ShortName, description.files}, *key);
}

void organiseProfiles(const SettingsStore &store, Platform &platform, QWidget *owner)
{
    // The dialog lives only for this call, so each Organise Profiles reads the slot names afresh.
    pfrForm dialog(store, platform, owner);
    platform.showModal(dialog);
}

} // namespace corvane

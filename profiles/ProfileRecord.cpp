// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/ProfileRecord.h"

#include "package/SlotFacts.h"
#include "profiles/SettingsStore.h"

#include <QLineEdit>

namespace corvane {

namespace {

// Every profile value lives in this one section, keyed by the slot key plus a suffix.
const QString section = QStringLiteral("Profiles");

QString nameKey(const QString &key)
{
    // For example "Prf2" gives "Prf2sname", the slot's saved short name.
    return key + QStringLiteral("sname");
}

} // namespace

QString slotKey(int n)
{
    // There is no range check: 3 gives "Prf3", and 0 would give "Prf0".
    return QStringLiteral("Prf") + QString::number(n);
}

QString defaultSlotName(int n)
{
    // This exact text marks a slot empty: ClearProfile writes it, readSlotName falls back to it,
    // and the menu, ChooseProfileSlot and pfrForm compare whole names against it.
    return QStringLiteral("Profile ") + QString::number(n);
}

bool SaveProfile(const SettingsStore &store, const ProfileFields &fields, const QString &key)
{
    // One batch: the short name, then for each slot in profileOrder its name and path under the
    // key plus that slot's suffixes; the result is writeAll's.
    SettingsEntries entries{{nameKey(key), fields.ShortName->text()}};
    for (const Slot slot : profileOrder) {
        const QLineEdit *box = slotBox(fields.files, slot);
        entries.append({key + QLatin1String(factsOf(slot).profileName), slotText(box)});
        entries.append({key + QLatin1String(factsOf(slot).profilePath), slotPath(box)});
    }
    return store.writeAll(section, entries);
}

void LoadProfile(const SettingsStore &store, const ProfileFields &fields, const QString &key)
{
    // Absent values read as empty text, so loading a never-saved slot blanks the short name and
    // every file slot.
    fields.ShortName->setText(store.read(section, nameKey(key), QString()));
    for (const Slot slot : profileOrder) {
        setSlot(slotBox(fields.files, slot),
                store.read(section, key + QLatin1String(factsOf(slot).profileName), QString()),
                store.read(section, key + QLatin1String(factsOf(slot).profilePath), QString()));
    }
}

bool ClearProfile(const SettingsStore &store, int n)
{
    const QString key = slotKey(n);
    // Clearing writes the default name back rather than deleting keys, so a cleared slot tests
    // empty in the same way as one never saved.
    SettingsEntries entries{{nameKey(key), defaultSlotName(n)}};
    for (const Slot slot : profileOrder) {
        entries.append({key + QLatin1String(factsOf(slot).profileName), QString()});
        entries.append({key + QLatin1String(factsOf(slot).profilePath), QString()});
    }
    return store.writeAll(section, entries);
}

QString readSlotName(const SettingsStore &store, int n)
{
    return store.read(section, nameKey(slotKey(n)), defaultSlotName(n));
}

QStringList readSlotNames(const SettingsStore &store)
{
    QStringList names;
    for (int n = 1; n <= profileSlotCount; ++n)
        names << readSlotName(store, n);
    return names;
}

std::optional<QString> ChooseProfileSlot(const QString &shortName, const QStringList &slotNames)
{
    // Both passes stop at the shorter of the list and the slot count, so extra names are ignored.
    for (int i = 0; i < slotNames.size() && i < profileSlotCount; ++i) {
        // A slot already holding this short name wins over any empty one, so saving a map again
        // overwrites its own slot; with names {"Profile 1", "dm1", ...}, "dm1" gives "Prf2" and
        // "dm7" gives "Prf1".
        if (slotNames.at(i) == shortName)
            return slotKey(i + 1);
    }
    for (int i = 0; i < slotNames.size() && i < profileSlotCount; ++i) {
        // Each position is compared with its own default: "Profile 2" standing first does not make
        // slot 1 empty.
        if (slotNames.at(i) == defaultSlotName(i + 1))
            return slotKey(i + 1);
    }
    // No match and no empty slot: the caller reports that all slots are in use.
    return std::nullopt;
}

} // namespace corvane

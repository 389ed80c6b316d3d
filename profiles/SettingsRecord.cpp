// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/SettingsRecord.h"

#include "profiles/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace corvane {

namespace {

// The window's preferences share this section, apart from the "Profiles" one.
const QString section = QStringLiteral("Settings");

QString checkValue(const QCheckBox *box)
{
    // Boxes are kept as "1" or "0", the form applySettingsRecord compares with.
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool saveSettingsRecord(const SettingsStore &store, const SettingsControls &controls)
{
    // All four preferences go in one batch, so a failure is reported once; the format is "ZIP"
    // when cOption2 is checked and "PK3" otherwise.
    return store.writeAll(section,
                          {
                              {QStringLiteral("chkSaveStatus"), checkValue(controls.chkAutosave)},
                              {QStringLiteral("chkReadmeStatus"), checkValue(controls.ReadmePK3)},
                              {QStringLiteral("SaveLocation"), controls.SaveLocation->text()},
                              {QStringLiteral("PK3orZIP"),
                               controls.cOption2->isChecked() ? QStringLiteral("ZIP") : QStringLiteral("PK3")},
                          });
}

void applySettingsRecord(const SettingsStore &store, const SettingsControls &controls)
{
    // An absent value counts as "1"; any other value leaves the box as it already is rather than
    // unchecking it.
    if (store.read(section, QStringLiteral("chkSaveStatus"), QStringLiteral("1")) == QLatin1String("1"))
        controls.chkAutosave->setChecked(true);
    // Unlike autosave, the readme box is set both ways, checked only for "1", with "1" as the
    // default.
    controls.ReadmePK3->setChecked(store.read(section, QStringLiteral("chkReadmeStatus"), QStringLiteral("1"))
                                   == QLatin1String("1"));
    // With no stored location the field is emptied.
    controls.SaveLocation->setText(store.read(section, QStringLiteral("SaveLocation"), QString()));
    // An absent value counts as "ZIP", so cOption2 is the default; any value but "ZIP" checks
    // cOption1.
    if (store.read(section, QStringLiteral("PK3orZIP"), QStringLiteral("ZIP")) == QLatin1String("ZIP"))
        controls.cOption2->setChecked(true);
    else
        controls.cOption1->setChecked(true);
}

} // namespace corvane

// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/SettingsStore.h"

#include "platform/Platform.h"
#include "platform/Product.h"

#include <QDir>

namespace corvane {

// Only a reference is kept, so the platform must outlive the store.
SettingsStore::SettingsStore(Platform &platform)
    : m_platform(platform)
{
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    // The default is handed to the platform unchanged.
    return m_platform.readSetting(section, key, defaultValue);
}

bool SettingsStore::writeAll(const QString &section, const SettingsEntries &entries) const
{
    bool allWritten = true;
    for (const auto &entry : entries)
        allWritten = m_platform.writeSetting(section, entry.first, entry.second) && allWritten;
    // One message for the whole batch, however many entries failed, naming the settings location
    // with native separators.
    if (!allWritten) {
        m_platform.messageBox(QStringLiteral("The settings could not be saved to \"")
                                  + QDir::toNativeSeparators(m_platform.settingsLocation())
                                  + QStringLiteral("\". Please check that this file and its folder can be written."),
                              FlagsExclamation, productName());
    }
    // An empty batch gives true with no message.
    return allWritten;
}

} // namespace corvane

// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "package/SlotFacts.h"

#include "package/PackageDescription.h"

#include <algorithm>
#include <iterator>

namespace corvane {

// Each folder spells its place four ways: the path for the existence test, the path to make and
// remove (no trailing separator), the copy prefix (with one), and the folder inside the package.
const StagingFolder LevelshotsFolder{"c:\\levelshots\\", "C:\\levelshots", "C:\\LEVELSHOTS\\", "levelshots/"};
const StagingFolder MapsFolder{"c:\\maps\\", "C:\\maps", "C:\\MAPS\\", "maps/"};
const StagingFolder ScriptsFolder{"c:\\scripts\\", "C:\\scripts", "C:\\scripts\\", "scripts/"};
// The drive root has neither a test path nor a create path, so it is never tested, made or
// removed. Its files are staged straight under "C:\" and land at the top of the package.
const StagingFolder DriveRoot{nullptr, nullptr, "C:\\", ""};

// Only LevelshotPick keeps its slot's contents on Cancel; every other pick empties its slot.
const PickDefinition ReadmePick{"Add Readme file", "Readme Files (*.txt)|*.txt", ".txt", false};
// The proposed name ends in .jpg even though the filter also accepts .tga files.
const PickDefinition LevelshotPick{"Add Levelshot", "Levelshots (*.tga;*.jpg)|*.tga;*.jpg", ".jpg", true};
const PickDefinition BspPick{"Add Map BSP File", "Map BSP Files (*.bsp)|*.bsp", ".bsp", false};
const PickDefinition AasPick{"Add Bot Support AAS File", "Bot Suport AAS Files (*.aas)|*.aas", ".aas", false};
const PickDefinition ArenaPick{"Add .Arena File", "Arena Entry Files (*.arena)|*.arena", ".arena", false};
const PickDefinition ShaderPick{"Add Shader file", "Shader Files (*.shader)|*.shader", ".shader", false};

namespace {

// There is one row per Slot. The two shader rows share the caption "Shaders:", the folder and the
// pick, and differ in label and profile keys.
const SlotFacts slotFacts[] = {
    {Slot::Levelshot, &FileSlots::Levelshot, "Levelshot", "Levelshot:", "Levelshot", &LevelshotsFolder, "levelshot",
     "levelshotP", 0.7, &LevelshotPick},
    {Slot::AAS, &FileSlots::AAS, "AAS", "AAS file:", "AAS file", &MapsFolder, "AAS", "AASP", 0.35, &AasPick},
    {Slot::BSP, &FileSlots::BSP, "BSP", "BSP File:", "BSP File", &MapsFolder, "BSP", "BSPP", 0.25, &BspPick},
    {Slot::ReadmeFile, &FileSlots::ReadmeFile, "ReadmeFile", "Readme file:", "Readme file", &DriveRoot, "readme",
     "readmeP", 1.0, &ReadmePick},
    {Slot::ArenaFile, &FileSlots::ArenaFile, "ArenaFile", "Arena File:", "Arena File", &ScriptsFolder, "Arena",
     "ArenaP", 0.95, &ArenaPick},
    {Slot::Shader1, &FileSlots::Shader1, "Shader1", "Shaders:", "first Shader file", &ScriptsFolder, "shader1",
     "shader1P", 0.4, &ShaderPick},
    {Slot::Shader2, &FileSlots::Shader2, "Shader2", "Shaders:", "second Shader file", &ScriptsFolder, "shader2",
     "shader2P", 0.4, &ShaderPick},
};

} // namespace

// This is a linear search over the seven rows and returns the first row whose slot matches.
const SlotFacts &factsOf(Slot slot)
{
    // Found by its slot, so the table's order means nothing.
    return *std::find_if(std::begin(slotFacts), std::end(slotFacts),
                         [slot](const SlotFacts &facts) { return facts.slot == slot; });
}

QLineEdit *slotBox(const FileSlots &files, Slot slot)
{
    // box is a pointer to a member of FileSlots, so Slot::BSP selects files.BSP.
    return files.*factsOf(slot).box;
}

QString stagedPath(Slot slot, const QString &name)
{
    // For example, stagedPath(Slot::BSP, "mymap.bsp") gives "C:\MAPS\mymap.bsp".
    return QLatin1String(factsOf(slot).staging->prefix) + name;
}

QString packageEntry(Slot slot, const QString &name)
{
    // For example, packageEntry(Slot::BSP, "mymap.bsp") gives "maps/mymap.bsp", while a readme
    // keeps its bare name at the top of the package.
    return QLatin1String(factsOf(slot).staging->entryFolder) + name;
}

QStringList stagingFolderNames()
{
    QStringList names;
    // mid(3) drops the "C:\" part, so the names come out as "levelshots", "maps", "scripts", in
    // creation order.
    for (const StagingFolder *folder : folderCreationOrder)
        names << QString::fromLatin1(folder->createPath).mid(3);
    return names;
}

} // namespace corvane

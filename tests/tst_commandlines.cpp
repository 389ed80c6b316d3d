// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The archiver command lines, compared as whole strings.
#include "packaging/CommandLines.h"

#include <QtTest>

using namespace corvane;

// Registering ArchiverInputs as a metatype is what lets the data functions below put it in a QTest
// column and QFETCH it back out.
Q_DECLARE_METATYPE(corvane::ArchiverInputs)

namespace {

// The staged copies of a build, in copy order; an empty shader is not staged.
std::vector<StagedCopy> staged(const QString &shader1, const QString &shader2 = {})
{
    // The five fixed copies go in this order, and the expected lines below list the staged files
    // in exactly this order, with any shaders after the arena.
    std::vector<StagedCopy> copies{
        {Slot::Levelshot, stagedPath(Slot::Levelshot, "q3dm99.jpg")},
        {Slot::AAS, stagedPath(Slot::AAS, "q3dm99.aas")},
        {Slot::BSP, stagedPath(Slot::BSP, "q3dm99.bsp")},
        {Slot::ReadmeFile, stagedPath(Slot::ReadmeFile, "q3dm99.txt")},
        {Slot::ArenaFile, stagedPath(Slot::ArenaFile, "q3dm99.arena")},
    };
    if (!shader1.isEmpty())
        copies.push_back({Slot::Shader1, stagedPath(Slot::Shader1, shader1)});
    // Shader2 is checked apart from Shader1, so a second shader can be staged without a first, as
    // the "second shader only" row relies on.
    if (!shader2.isEmpty())
        copies.push_back({Slot::Shader2, stagedPath(Slot::Shader2, shader2)});
    return copies;
}

ArchiverInputs example()
{
    ArchiverInputs in;
    in.programFolder = "C:\\Tools\\Packager";
    // Level "2" yields " -9 ", the source of the -9 in every example line.
    in.compression = compressionSwitch("2");
    in.saveLocation = "D:\\out\\";
    in.shortName = "q3dm99";
    in.staged = staged("q3dm99.shader");
    in.readmeInPackage = true;
    in.readmePath = "D:\\src\\q3dm99.txt";
    return in;
}

} // namespace

class CommandLinesTest : public QObject {
    Q_OBJECT

private slots:
    void compressionSwitch_data();
    void compressionSwitch();
    void firstLine_data();
    void firstLine();
    void secondLine_data();
    void secondLine();
};

void CommandLinesTest::compressionSwitch_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("expected");
    // Only the exact strings "0" and "2" produce a switch, as -0 and -9. An unset level, "1", "7"
    // and even " 2" with a leading blank all give a single blank, so the level text is matched as
    // a whole, not trimmed.
    QTest::newRow("never confirmed") << "" << " ";
    QTest::newRow("0") << "0" << " -0 ";
    QTest::newRow("1") << "1" << " ";
    QTest::newRow("2") << "2" << " -9 ";
    QTest::newRow("7") << "7" << " ";
    QTest::newRow("padded 2") << " 2" << " ";
}

void CommandLinesTest::compressionSwitch()
{
    QFETCH(QString, level);
    QTEST(corvane::compressionSwitch(level), "expected");
}

void CommandLinesTest::firstLine_data()
{
    QTest::addColumn<ArchiverInputs>("inputs");
    QTest::addColumn<QString>("expected");

    // The switch sits between the program path and the quoted archive, so " -9 " supplies both
    // separating blanks. The readme's staged copy lies at the drive root while every other slot
    // has its own folder.
    QTest::newRow("example") << example()
                             << "C:\\Tools\\Packager\\zip.exe -9 \"D:\\out\\q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                                "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" "
                                "\"C:\\scripts\\q3dm99.arena\" \"C:\\scripts\\q3dm99.shader\"";

    ArchiverInputs noReadme = example();
    // With readmeInPackage false, the readme is left off the line although its staged copy is
    // still in the list.
    noReadme.readmeInPackage = false;
    noReadme.compression = corvane::compressionSwitch("0");
    QTest::newRow("readme left out, stored") << noReadme
                             << "C:\\Tools\\Packager\\zip.exe -0 \"D:\\out\\q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                                "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" "
                                "\"C:\\scripts\\q3dm99.arena\" \"C:\\scripts\\q3dm99.shader\"";

    ArchiverInputs noShaders = example();
    noShaders.staged = staged({});
    // Level "1" gives a lone blank, so zip.exe is followed by one blank and then the archive. With
    // no shader staged, the line ends at the arena with nothing in its place.
    noShaders.compression = corvane::compressionSwitch("1");
    QTest::newRow("no shaders, default level") << noShaders
                             << "C:\\Tools\\Packager\\zip.exe \"D:\\out\\q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                                "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" "
                                "\"C:\\scripts\\q3dm99.arena\"";

    ArchiverInputs secondShaderOnly = example();
    secondShaderOnly.staged = staged({}, "sky.shader");
    QTest::newRow("second shader only") << secondShaderOnly
                             << "C:\\Tools\\Packager\\zip.exe -9 \"D:\\out\\q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                                "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" "
                                "\"C:\\scripts\\q3dm99.arena\" \"C:\\scripts\\sky.shader\"";

    // The program folder is joined with a backslash whatever the platform, and the save location
    // with no separator at all, so its trailing slash is what yields /home/me/maps/my_map.pk3. The
    // staged paths keep q3dm99 because the list was built in example() before shortName changed.
    ArchiverInputs native = example();
    native.programFolder = "/opt/my tools";
    native.saveLocation = "/home/me/maps/";
    native.shortName = "my_map";
    QTest::newRow("native folders") << native
                             << "/opt/my tools\\zip.exe -9 \"/home/me/maps/my_map.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                                "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" "
                                "\"C:\\scripts\\q3dm99.arena\" \"C:\\scripts\\q3dm99.shader\"";
}

void CommandLinesTest::firstLine()
{
    QFETCH(ArchiverInputs, inputs);
    QTEST(firstCommandLine(inputs), "expected");
}

void CommandLinesTest::secondLine_data()
{
    QTest::addColumn<ArchiverInputs>("inputs");
    QTest::addColumn<QString>("expected");

    // The second line wraps the package: -j and a blank, then the switch with its own blanks,
    // hence two blanks before -9. The zip takes the short name in the save location and holds the
    // pk3 and the readme from its source path, not from its staged copy.
    QTest::newRow("example") << example()
                             << "C:\\Tools\\Packager\\zip.exe -j  -9 \"D:\\out\\q3dm99.zip\" \"D:\\out\\q3dm99.pk3\" "
                                "\"D:\\src\\q3dm99.txt\"";
    ArchiverInputs level1 = example();
    level1.compression = corvane::compressionSwitch("1");
    // With a lone-blank switch, the two blanks after -j stay and no level appears.
    QTest::newRow("level 1 keeps two blanks") << level1
                             << "C:\\Tools\\Packager\\zip.exe -j  \"D:\\out\\q3dm99.zip\" \"D:\\out\\q3dm99.pk3\" "
                                "\"D:\\src\\q3dm99.txt\"";
    ArchiverInputs readmeOutside = example();
    readmeOutside.readmeInPackage = false;
    // readmeInPackage affects only the first line; the second still adds the readme from
    // readmePath.
    QTest::newRow("readme goes in whatever the switch") << readmeOutside
                             << "C:\\Tools\\Packager\\zip.exe -j  -9 \"D:\\out\\q3dm99.zip\" \"D:\\out\\q3dm99.pk3\" "
                                "\"D:\\src\\q3dm99.txt\"";
}

void CommandLinesTest::secondLine()
{
    QFETCH(ArchiverInputs, inputs);
    QTEST(secondCommandLine(inputs), "expected");
}

// The appless main runs these slots without creating any Qt application object.
QTEST_APPLESS_MAIN(CommandLinesTest)
#include "tst_commandlines.moc"

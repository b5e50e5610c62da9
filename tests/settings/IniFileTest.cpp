/*
 * Checks IniFile's static read and write against a settings file placed in a temporary home. Reads
 * match sections and keys without regard to case, and look a key up only inside its own section.
 * They also trim values, drop surrounding quotes and read single bytes as Latin letters. Writes
 * change only the one line they touch and keep CRLF endings and every other byte. They add a
 * missing key or section, and raise FileError when the file cannot be written.
 */
#include "settings/IniFile.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/VzError.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Mixes CRLF lines, a comment, spaces around key and value, a comma decimal, sections in different
// cases, a quoted value with inner spaces and non-ASCII single bytes, so each read rule has a line
// to test.
const QByteArray kSample = "; technician's notes\r\n"
                           "[HARDWARE]\r\n"
                           "  OffsetX = 12 \r\n"
                           "DELTA=0,5\r\n"
                           "\r\n"
                           "[Defaults]\r\n"
                           "Program=\xC1rea M\xE1"
                           "cula 30\xBA\r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "\r\n"
                           "[DATABASE]\r\n"
                           "PathBD=/old/path.fdb\r\n";

// QFile writes the bytes as they are, so the CRLF endings and single bytes reach the disk
// unchanged.
void writeSample(const TempHome& home) {
    QFile f(home.settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSample);
}
} // namespace

TEST(IniFile, ReadsWithProfileSemantics) {
    TempHome home(TempHome::Contents::Empty);
    writeSample(home);
    const QString path = home.settingsPath();
    const struct {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"HARDWARE", "OffsetX", "12"},
        {"hardware", "offsetx", "12"},
        {"HARDWARE", "delta", "0,5"}, // written in capitals in the file
        {"DEFAULTS", "Program", QStringLiteral("Área Mácula 30º")},
        {"DEFAULTS", "Quoted", "  spaced  "},
        {"DEFAULTS", "OffsetX", "missing"}, // a key of another section
        {"VIDEO", "Brightness", "missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::read(path, c.section, c.key, "missing"), c.expected) << c.key;
    // A file that does not exist gives the default rather than an error.
    EXPECT_EQ(IniFile::read(home.file("nothing.ini"), "A", "B", "missing"), "missing");
}

TEST(IniFile, LongValuesAreCutAt2047Characters) {
    TempHome home(TempHome::Contents::Empty);
    home.writeFile("VZ800.ini", "[A]\nK=" + QString(3000, 'x') + "\n");
    // 3000 characters are written and the read returns only the first 2047.
    EXPECT_EQ(IniFile::read(home.settingsPath(), "A", "K", {}).size(), 2047);
}

TEST(IniFile, AWriteChangesOneLineAndKeepsEveryOtherByte) {
    TempHome home(TempHome::Contents::Empty);
    writeSample(home);
    // The lower-case section and key still find [DATABASE] and PathBD, and the rewritten line
    // takes the caller's spelling, as the expected bytes show.
    IniFile::write(home.settingsPath(), "database", "pathbd", "/new/vz800.fdb");
    QByteArray expected = kSample;
    expected.replace("PathBD=/old/path.fdb", "pathbd=/new/vz800.fdb");
    EXPECT_EQ(home.readBytes("VZ800.ini"), expected);
}

TEST(IniFile, AWriteAddsAMissingKeyInItsSectionAndAMissingSectionAtTheEnd) {
    TempHome home(TempHome::Contents::Empty);
    writeSample(home);
    IniFile::write(home.settingsPath(), "DEFAULTS", "Eye", "1");
    IniFile::write(home.settingsPath(), "SYSTEM", "DataUltimoAcesso", "12/12/2026");
    QByteArray expected = kSample;
    // Eye goes after the last line of DEFAULTS, ahead of its blank line, and SYSTEM is appended
    // after the file's last line, both with CRLF.
    expected.replace("Quoted=\"  spaced  \"\r\n", "Quoted=\"  spaced  \"\r\nEye=1\r\n");
    expected += "[SYSTEM]\r\nDataUltimoAcesso=12/12/2026\r\n";
    EXPECT_EQ(home.readBytes("VZ800.ini"), expected);
    // And the latin letters go out as single bytes.
    IniFile::write(home.settingsPath(), "DEFAULTS", "Program", QStringLiteral("Mácula 10º"));
    EXPECT_TRUE(home.readBytes("VZ800.ini")
                    .contains("Program=M\xE1"
                              "cula 10\xBA\r\n"));
    EXPECT_EQ(IniFile::read(home.settingsPath(), "DEFAULTS", "Program", {}),
              QStringLiteral("Mácula 10º"));
}

TEST(IniFile, AWriteCreatesTheFile) {
    TempHome home(TempHome::Contents::Empty);
    IniFile::write(home.settingsPath(), "DATABASE", "PathBD", "x.fdb");
    EXPECT_EQ(home.readBytes("VZ800.ini"), QByteArray("[DATABASE]\r\nPathBD=x.fdb\r\n"));
}

TEST(IniFile, AFailedWriteRaisesAndLeavesTheFileAlone) {
    TempHome home(TempHome::Contents::Empty);
    // The folder does not exist, so the open fails; the message carries the full path and no file
    // is created.
    const QString path = home.file("missing-folder/VZ800.ini");
    try {
        IniFile::write(path, "DATABASE", "PathBD", "x");
        FAIL() << "the write succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path);
    }
    EXPECT_FALSE(QFile::exists(path));
}

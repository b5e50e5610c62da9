/*
 * Checks TBIniSettings, whose LoadSettings takes a snapshot of each key from the settings file in
 * the temporary home. A missing key reads as the text "error". The typed getters throw
 * SettingsError with a message naming the file, the section, the key and what was expected. The
 * static ReadKey and WriteKey work on the file directly through the tags "Str", "Int" and "Bool".
 * ReadKey is compared with EngineReadKey, which in these cases differs only on a missing text key.
 */
#include "settings/TBIniSettings.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "settings/SettingsRange.h"

#include <gtest/gtest.h>

TEST(TBIniSettings, WithoutAFileEveryKeyReadsError) {
    TempHome home(TempHome::Contents::Empty);
    TBIniSettings s;
    s.LoadSettings();
    EXPECT_EQ(s.GetSettingsPath(), home.path() + "/VZ800.ini");
    for (int k = 0; k < TBIniSettings::KeyCount; ++k) {
        const auto key = TBIniSettings::Key(k);
        // Help is read relative to the home folder, so even when missing it becomes the home path
        // followed by /error.
        const QString expected = key == TBIniSettings::Help ? home.path() + "/error" : "error";
        EXPECT_EQ(s.value(key), expected) << TBIniSettings::NameOf(key).toStdString();
    }
    EXPECT_EQ(s.GetPathBD(), "error");
    // A number asked of a missing key names the file, the section and the key.
    const QString ini = home.path() + "/VZ800.ini";
    try {
        s.GetOffsetX();
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.message(),
                  ini +
                      ", seção [HARDWARE], chave OffsetX: a chave não existe; deve ser um número.");
    }
    // An integer getter adds its accepted range, here 0 to 1, to the same message.
    try {
        s.GetFOCUSEQUATIONNUMBER();
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.message(), ini + ", seção [FUNCTIONS], chave FOCUSEQUATIONNUMBER: a chave não "
                                     "existe; deve ser um número inteiro de 0 a 1.");
    }
}

TEST(TBIniSettings, TheShippedFileGivesEveryKey) {
    TempHome home;
    TBIniSettings s;
    s.LoadSettings();
    for (int k = 0; k < TBIniSettings::KeyCount; ++k) {
        const auto key = TBIniSettings::Key(k);
        if (key == TBIniSettings::DataUltimoAcesso)
            continue; // written by the program on its first exit
        EXPECT_NE(s.value(key), "error") << TBIniSettings::NameOf(key).toStdString();
    }
    // The shipped Help entry is resolved against the home folder.
    EXPECT_EQ(s.GetHelp(), home.path() + "/help/index.html");
    EXPECT_EQ(TBIniSettings::ReadKey(s.GetSettingsPath(), "Str", "IntensidadeMC", "DEFAULTS"),
              "10");
}

// Fator and delta are rewritten to the scope's separator, so "1.25" reads "1,25" under a comma.
// OffsetX and OffsetY stay raw and parse only when written with that separator.
TEST(TBIniSettings, OnlyTheFourCoefficientsAreNormalised) {
    TempHome home(TempHome::Contents::Empty);
    home.writeFile("VZ800.ini", "[HARDWARE]\nFator=1.25\nDELTA=0,5\nOffsetX=2.5\nOffsetY=2,5\n"
                                "[FUNCTIONS]\nLINEARCOEF=1.000,5\nANGULARCOEF=0,01\n");
    {
        DecimalSeparatorScope comma(',');
        TBIniSettings s;
        s.LoadSettings();
        EXPECT_EQ(s.value(TBIniSettings::Fator), "1,25");
        EXPECT_DOUBLE_EQ(s.GetFator(), 1.25);
        EXPECT_EQ(s.value(TBIniSettings::delta), "0,5");
        EXPECT_DOUBLE_EQ(s.GetOffsetY(), 2.5);
        EXPECT_THROW(s.GetOffsetX(), SettingsError); // not normalised: needs the locale's ","
    }
    {
        DecimalSeparatorScope point('.');
        TBIniSettings s;
        s.LoadSettings();
        EXPECT_DOUBLE_EQ(s.Getdelta(), 0.5);
        EXPECT_DOUBLE_EQ(s.GetANGULARCOEF(), 0.01);
        EXPECT_DOUBLE_EQ(s.GetOffsetX(), 2.5);
        // Under the point, LINEARCOEF keeps its raw "1.000,5", and its getter refuses it, quoting
        // the value and the separator.
        EXPECT_EQ(s.value(TBIniSettings::LINEARCOEF), "1.000,5");
        try {
            s.GetLINEARCOEF();
            FAIL();
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.message(), home.path() + "/VZ800.ini, seção [FUNCTIONS], chave LINEARCOEF: "
                                                 "\"1.000,5\" não é um número (escrito com o "
                                                 "separador decimal \".\").");
        }
    }
}

// Str gives "error" for a missing key, Int gives 1 for a missing or non-numeric value, and Bool
// gives False only for 0 and True otherwise, a missing key included. EngineReadKey agrees except
// that a missing key or file under Str gives "nada".
TEST(TBIniSettings, ReadKeyTags) {
    TempHome home(TempHome::Contents::Empty);
    home.writeFile("VZ800.ini", "[S]\nNum=42\nZero=0\nText=abc\n");
    const QString p = home.settingsPath();
    const struct {
        const char* tag;
        const char* key;
        const char* expected;
        const char* engine;
    } cases[] = {
        {"Str", "Num", "42", "42"},         {"Str", "Absent", "error", "nada"},
        {"Int", "Num", "42", "42"},         {"Int", "Absent", "1", "1"},
        {"Int", "Text", "1", "1"},          {"Bool", "Num", "True", "True"},
        {"Bool", "Zero", "False", "False"}, {"Bool", "Absent", "True", "True"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TBIniSettings::ReadKey(p, c.tag, c.key, "S"), QString(c.expected))
            << c.tag << c.key;
        EXPECT_EQ(EngineReadKey(p, c.tag, c.key, "S"), QString(c.engine)) << c.tag << c.key;
    }
    EXPECT_EQ(EngineReadKey(home.file("none.ini"), "Str", "Num", "S"), "nada");
}

// Str writes the text as given, Int stores the converted number so " 17" becomes "17", and Bool
// writes 1 from the flag while ignoring the text. The loaded snapshot is not reread, so GetPathBD
// keeps its old value.
TEST(TBIniSettings, WriteKeyTagsAndTheSnapshotStaysAsLoaded) {
    TempHome home;
    TBIniSettings s;
    s.LoadSettings();
    const QString before = s.GetPathBD();
    const QString p = s.GetSettingsPath();
    TBIniSettings::WriteKey(p, "Str", false, "server:/db/x.fdb", "PathBD", "DATABASE");
    TBIniSettings::WriteKey(p, "Int", false, " 17", "Number", "EXTRA");
    TBIniSettings::WriteKey(p, "Bool", true, "ignored", "Flag", "EXTRA");
    EXPECT_EQ(TBIniSettings::ReadKey(p, "Str", "PathBD", "DATABASE"), "server:/db/x.fdb");
    EXPECT_EQ(TBIniSettings::ReadKey(p, "Str", "Number", "EXTRA"), "17");
    EXPECT_EQ(TBIniSettings::ReadKey(p, "Str", "Flag", "EXTRA"), "1");
    EXPECT_EQ(s.GetPathBD(), before);
    // A text that is not an integer throws ConvertError, and the stored 17 is left in place.
    EXPECT_THROW(TBIniSettings::WriteKey(p, "Int", false, "x1", "Number", "EXTRA"), ConvertError);
    EXPECT_EQ(TBIniSettings::ReadKey(p, "Str", "Number", "EXTRA"), "17");
}

/*
 * Checks the core helpers one at a time. It covers rounding of halves, string-to-number conversion
 * that throws ConvertError with a fixed message, decimal-separator handling under a scoped
 * separator, the Cp1252 codec, a clock that a fixed one can replace, and how the application home
 * is chosen. The tests that change process-wide state (separator, clock, home, environment) put it
 * back through scope objects or by restoring the earlier value at the end.
 */
#include "QtPrinters.h"
#include "core/AppHome.h"
#include "core/Clock.h"
#include "core/Convert.h"
#include "core/Cp1252.h"
#include "core/Nearest.h"
#include "core/VzError.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2 and -2.5 gives -2. A value 0.0001 off
// the half rounds the usual way: 2.5001 gives 3 and 2.4999 gives 2.
TEST(Nearest, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in;
        long long out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},     {-0.5, 0},       {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-25.6, -26}, {400.0001, 400}, {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Nearest(c.in), c.out) << c.in;
}

TEST(Convert, IntegersAsTheRuntimeReadsThem) {
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("+7"), 7);
    // Leading spaces and a sign are accepted, but a trailing space, a fraction, letters and a
    // value past the integer range are not. Each refusal throws ConvertError, and its message
    // quotes the input exactly as given.
    for (const char* bad : {"4a", "", " ", "42 ", "1.5", "error", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QString("'%1' is not a valid integer value").arg(bad));
        }
    }
}

TEST(Convert, RealsFollowTheLocaleSeparator) {
    {
        // DecimalSeparatorScope sets the separator only for this block. Under '.', a comma is
        // refused rather than read as a thousands group, and nan and inf are refused as well.
        DecimalSeparatorScope point('.');
        EXPECT_DOUBLE_EQ(StrToFloat("1.25"), 1.25);
        EXPECT_DOUBLE_EQ(StrToFloat(" -3.5 "), -3.5);
        EXPECT_DOUBLE_EQ(StrToFloat("2e3"), 2000.0);
        EXPECT_EQ(FloatToStr(1.25), "1.25");
        // FormatFixed keeps trailing zeros: -3.204 at two places gives -3.20.
        EXPECT_EQ(FormatFixed(-3.204, 2), "-3.20");
        for (const char* bad : {"1,25", "1.000,5", "", "abc", "1.2.3", "nan", "inf"}) {
            try {
                StrToFloat(bad);
                ADD_FAILURE() << "accepted " << bad;
            } catch (const ConvertError& e) {
                EXPECT_EQ(e.message(),
                          QString("'%1' is not a valid floating point value").arg(bad));
            }
        }
    }
    {
        // Under ',' the same text with a point throws, and FloatToStr writes the comma, so writing
        // and reading follow the one setting.
        DecimalSeparatorScope comma(',');
        EXPECT_DOUBLE_EQ(StrToFloat("1,25"), 1.25);
        EXPECT_THROW(StrToFloat("1.25"), ConvertError);
        EXPECT_EQ(FloatToStr(-0.5), "-0,5");
    }
}

// The cases expect that only the first foreign separator is swapped. Under '.', "1,2,3" becomes
// "1.2,3", while "1.000,5", which already holds a point, is left as it is.
TEST(Convert, SeparatorSwapTouchesOnlyTheFirstForeignSeparator) {
    const struct {
        QChar sep;
        const char* in;
        const char* out;
    } cases[] = {
        {',', "1.25", "1,25"},       {',', "1,25", "1,25"},   {'.', "0,5", "0.5"},
        {'.', "1.000,5", "1.000,5"}, {'.', "1,2,3", "1.2,3"}, {',', "7", "7"},
    };
    for (const auto& c : cases) {
        // The scope is made inside the loop, so each case's separator is undone before the next
        // case runs.
        DecimalSeparatorScope scope(c.sep);
        EXPECT_EQ(SwapDecimalSeparator(c.in), QString(c.out)) << c.in;
    }
}

TEST(Cp1252, AccentsAndTheOrdinalSurviveARoundTrip) {
    const QString text = QStringLiteral("Mácula Central 30º Conceição € “x”");
    const QByteArray bytes = Cp1252::encode(text);
    // Every character here has a single Windows-1252 byte, so the byte count equals the character
    // count.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE1);                            // á
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0xBA)))), 0xBA); // º
    EXPECT_EQ(Cp1252::decode(bytes), text);
    // A character with no Windows-1252 byte is written as a question mark.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("日")), QByteArray("?"));
}

TEST(Clock, AnInstalledClockReplacesTheSystemClockForItsScope) {
    const QDateTime moment(QDate(2020, 2, 29), QTime(10, 30));
    {
        FixedClock fixed(moment);
        // ClockScope installs the fixed clock only while it lives; once the block ends, today()
        // reads the system clock again.
        ClockScope scope(fixed);
        EXPECT_EQ(Clock::current().now(), moment);
        EXPECT_EQ(Clock::current().today(), QDate(2020, 2, 29));
    }
    EXPECT_NE(Clock::current().today(), QDate(2020, 2, 29));
}

// Traces the precedence of the sources for the home. A separate --home value wins over VZ800_HOME,
// and both tokens are dropped from the returned arguments. The form --home= with a trailing slash
// still joins file names with one slash. With no option the environment variable is used, and with
// neither, the executable's folder.
TEST(AppHome, TheHomeOptionWinsOverTheEnvironmentAndIsRemovedFromTheArguments) {
    const QString before = AppHome::path();
    qputenv("VZ800_HOME", "/tmp/from-env");
    EXPECT_EQ(AppHome::configure({"prog", "--home", "/tmp/a", "x"}), (QStringList{"prog", "x"}));
    EXPECT_EQ(AppHome::path(), "/tmp/a");
    AppHome::configure({"prog", "--home=/tmp/b/"});
    EXPECT_EQ(AppHome::file("VZ800.ini"), "/tmp/b/VZ800.ini");
    AppHome::configure({"prog"});
    EXPECT_EQ(AppHome::path(), "/tmp/from-env");
    qunsetenv("VZ800_HOME");
    AppHome::configure({"prog"});
    EXPECT_EQ(AppHome::path(), QCoreApplication::applicationDirPath());
    // The home is process-wide, so the value found before the test is put back.
    AppHome::set(before);
}

/*
 * Checks the helpers that turn values into instrument frames and back: numbers as a sign plus four
 * digits, command frames parsed from text, LED drive values from a dB level and two stage scales,
 * the level recovered from such a value, stimulus codes from size and colour, and the fixation
 * command for a moment, program, foveal phase and target. Each test runs a table of rows and tags
 * every failed expectation with that row's inputs.
 */
#include "engine/DeviceFrames.h"
#include "QtPrinters.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"

#include <climits>
#include <gtest/gtest.h>

// Only the last four digits survive, so 12345 gives +2345, and INT_MIN keeps its minus sign while
// 2147483648 ends in 3648.
TEST(DeviceFrames, FormatValueKeepsSignAndLastFourDigits) {
    const struct {
        int v;
        const char* text;
    } cases[] = {
        {0, "+0000"},     {7, "+0007"},     {960, "+0960"},   {-1, "-0001"},     {-12, "-0012"},
        {-9999, "-9999"}, {10000, "+0000"}, {12345, "+2345"}, {-12345, "-2345"}, {INT_MIN, "-3648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.v), c.text) << c.v;
}

// A frame must be exactly six characters: a letter, then + or -, then four digits. Lowercase
// letters count as letters.
TEST(DeviceFrames, ParseCommandFrameAcceptsOnlyLetterSignFourDigits) {
    EXPECT_EQ(ParseCommandFrame("X+0123"), (ParsedCommand{'X', 123}));
    EXPECT_EQ(ParseCommandFrame("y-0040"), (ParsedCommand{'y', -40}));
    for (const char* bad : {"Valido", "X+012", "X+01234", "1+0000", "X*0000", "X+0a00", ""})
        EXPECT_FALSE(ParseCommandFrame(bad)) << bad;
}

// Up to 22 dB each 10 dB divides the first scale by ten (1000, 100, 10). From 23 dB the value is
// 2000 plus the second scale attenuated past 23, so 23 dB at 7500 gives 9500. Halves round to
// even: 25 at 10 dB is 2.5, giving 2, and 35 gives 4.
TEST(DeviceFrames, LedValueOfBothStages) {
    const struct {
        int nivel, s1, s2;
        int led;
    } cases[] = {
        {0, 1000, 1000, 1000},    {10, 1000, 1000, 100},  {20, 1000, 1000, 10},
        {22, 1000, 1000, 6},      {23, 1000, 1000, 3000}, {33, 1000, 1000, 2100},
        {50, 1000, 1000, 2002},   {10, 25, 1000, 2},      {10, 35, 1000, 4}, // halves to even
        {-50, 1000, 1000, 65535}, // far too bright: saturates instead of wrapping
        {0, 1500, 7500, 1500},    {23, 1500, 7500, 9500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LedValue(c.nivel, c.s1, c.s2), c.led)
            << c.nivel << " dB, " << c.s1 << "/" << c.s2;
}

// Every level from 0 to 50 dB must come back within half a dB after the round trip through an LED
// value.
TEST(DeviceFrames, LedLevelUndoesLedValueWithinRounding) {
    for (int nivel = 0; nivel <= 50; ++nivel) {
        const auto level = LedLevel(LedValue(nivel, 1500, 7500), 1500, 7500);
        ASSERT_TRUE(level) << nivel;
        EXPECT_NEAR(*level, nivel, 0.5) << nivel;
    }
    EXPECT_FALSE(LedLevel(0, 1500, 7500));    // a false-positive trial shows no light
    EXPECT_FALSE(LedLevel(2000, 1500, 7500)); // second stage at zero
}

// An empty size and colour give the same code as V Azul.
TEST(DeviceFrames, StimulusCodeOfSizeAndColour) {
    const struct {
        const char* size;
        const char* colour;
        const char* frame;
    } cases[] = {
        {"III", "Branca", "T+0040"}, {"V", "Azul", "T+0280"},  {"I", "Vermelha", "T+0100"},
        {"IV", "Branca", "T+0060"},  {"II", "Azul", "T+0220"}, {"", "", "T+0280"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StimulusCode(c.size, c.colour), c.frame) << c.size << " " << c.colour;
}

// With the foveal phase set, set-up sends i+0001 for Inferior Maior. After the foveal phase a
// Mácula exam gets e+0004 whatever its target.
TEST(DeviceFrames, FixationCommandBySetUpAndAfterTheFovealPhase) {
    const struct {
        FixationMoment moment;
        int programa;
        int faseFoveal;
        const char* alvo;
        const char* frame;
    } cases[] = {
        {FixationMoment::SetUp, kCentral30, 1, "Central", "i+0001"},
        {FixationMoment::SetUp, kCentral30, 1, "Inferior Maior", "i+0001"},
        {FixationMoment::SetUp, kCentral30, 0, "Inferior Maior", "e+0004"},
        {FixationMoment::SetUp, kCentral30, 0, "Inferior Menor", "i+0001"},
        {FixationMoment::SetUp, kCentral30, 0, "LED Inferior", "e+0001"},
        {FixationMoment::SetUp, kCentral30, 0, "Central", "c+0001"},
        {FixationMoment::SetUp, kMacula, 0, "Central", "c+0001"},
        {FixationMoment::AfterFovealPhase, kMacula, 0, "Central", "e+0004"},
        {FixationMoment::AfterFovealPhase, kMacula, 0, "LED Inferior", "e+0004"},
        {FixationMoment::AfterFovealPhase, kCentral24, 0, "Inferior Maior", "e+0004"},
        {FixationMoment::AfterFovealPhase, kCentral24, 0, "Inferior Menor", "i+0001"},
        {FixationMoment::AfterFovealPhase, kCentral24, 0, "LED Inferior", "e+0001"},
        {FixationMoment::AfterFovealPhase, kCentral24, 0, "Central", "c+0001"},
    };
    for (const auto& c : cases) {
        TExame exame;
        exame.programa = c.programa;
        exame.faseFoveal = c.faseFoveal;
        exame.alvoFixacao = c.alvo;
        EXPECT_EQ(FixationCommand(c.moment, exame), c.frame)
            << int(c.moment) << " " << c.programa << " " << c.alvo;
    }
}

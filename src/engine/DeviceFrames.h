#pragma once

// The instrument's six-character command frames and the values they carry. Shared by the
// workstation's link and the instrument simulator, so both read the frames the same way.

#include <QString>
#include <cstdint>
#include <optional>

struct TExame;

// "+" and the last four digits of v with leading zeros, or "-" and the last four digits of |v|:
// 7 -> "+0007", -12 -> "-0012", 12345 -> "+2345".
QString FormatValue(int v);

// A command frame: the letter followed by FormatValue(value).
QString CommandFrame(QChar letter, int value);

// A frame split into its letter and signed value.
struct ParsedCommand {
    QChar letter;
    int value = 0;
    bool operator==(const ParsedCommand&) const = default;
};

// A letter, a sign and four digits; anything else is not a command frame.
std::optional<ParsedCommand> ParseCommandFrame(const QString& frame);

// The stimulus LED value of a level in dB with the two attenuation stages S1 (below 23 dB) and
// S2 (23 dB and above): Nearest(S1 * 10^(-d/10)), or Nearest(S2 * 10^(-(d-23)/10)) + 2000. The
// value is held in 16 bits; a level far outside the staircases' range saturates at 65535
// instead of wrapping round to a dim value.
std::uint16_t LedValue(int nivel, int firstStage, int secondStage);

// The largest LED value a frame can carry; an "E" frame never carries more, so that a value the
// four digits cannot hold does not turn into a much dimmer one.
constexpr int kMaxLedFrameValue = 9999;

// The level in dB that an LED value stands for (the inverse of LedValue before rounding), for a
// first stage below 2000 as the installation requires. Empty for 0 and 2000: no light at all.
std::optional<double> LedLevel(int ledValue, int firstStage, int secondStage);

// The "T" frame of a stimulus size ("I".."IV", anything else is size 4) and colour ("Branca" 0,
// "Vermelha" 1, anything else 2): T + FormatValue(colour * 100 + size * 20).
QString StimulusCode(const QString& tamanho, const QString& cor);

// When the fixation target frame is chosen.
enum class FixationMoment { SetUp, AfterFovealPhase };

// The fixation target frame ("c", "e" or "i") for the exam header's target and program.
QString FixationCommand(FixationMoment moment, const TExame& exame);

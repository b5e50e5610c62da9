#pragma once

// The values of VZ800.ini that an exam reads, with the ranges the instrument and the engine
// accept. They are checked before the set-up goes to the instrument and again where each is
// read, so that a value out of range is refused with the file, section and key named rather
// than cast into a frame or a level and run as an exam.

#include <QString>

class TBIniSettings;

namespace RunSettings {

// Whole numbers sent in frames, and the levels in dB.
constexpr int kMinStimulusTime = 1,
              kMaxStimulusTime = 9999; // ms, HARDWARE/StimulusPresentationTime
constexpr int kMinEnginesSpeed = 1, kMaxEnginesSpeed = 9999; // HARDWARE/EnginesSpeed
// LED values below 2000 belong to the first stage; the second adds 2000 and must fit a frame.
constexpr int kMinFirstStage = 1, kMaxFirstStage = 1999;
constexpr int kMinSecondStage = 1, kMaxSecondStage = 7999;
constexpr int kMinBowlIntensity = 0, kMaxBowlIntensity = 9999;

// The settings file the engine reads its direct keys from.
QString SettingsFile(const TBIniSettings& settings);

// Every value an exam reads, from the snapshot and (the direct keys) from the file. Raises
// SettingsError for the first one missing, not a number, or out of range.
void Check(const TBIniSettings& settings);

// The direct keys, read afresh and checked.
int StimulusTimeFromFile(const TBIniSettings& settings);
int EnginesSpeedFromFile(const TBIniSettings& settings);
int IntensidadeMCFromFile(const TBIniSettings& settings);
// The snapshot's bowl intensity, checked.
int BowlIntensity(const TBIniSettings& settings);

} // namespace RunSettings

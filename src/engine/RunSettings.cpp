#include "engine/RunSettings.h"

#include "core/AppHome.h"
#include "engine/UConstantes.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

namespace RunSettings {

QString SettingsFile(const TBIniSettings& settings) {
    const QString path = settings.GetSettingsPath();
    return path.isEmpty() ? AppHome::file(QStringLiteral("VZ800.ini")) : path;
}

int StimulusTimeFromFile(const TBIniSettings& settings) {
    return SettingsRange::WholeFromFile(SettingsFile(settings), QStringLiteral("HARDWARE"),
                                        QStringLiteral("StimulusPresentationTime"),
                                        kMinStimulusTime, kMaxStimulusTime);
}

int EnginesSpeedFromFile(const TBIniSettings& settings) {
    return SettingsRange::WholeFromFile(SettingsFile(settings), QStringLiteral("HARDWARE"),
                                        QStringLiteral("EnginesSpeed"), kMinEnginesSpeed,
                                        kMaxEnginesSpeed);
}

int IntensidadeMCFromFile(const TBIniSettings& settings) {
    return SettingsRange::WholeFromFile(SettingsFile(settings), QStringLiteral("DEFAULTS"),
                                        QStringLiteral("IntensidadeMC"), kNivelMinimo,
                                        kNivelMaximo);
}

int BowlIntensity(const TBIniSettings& settings) {
    return SettingsRange::Whole(settings, TBIniSettings::BowlIntensity, kMinBowlIntensity,
                                kMaxBowlIntensity);
}

void Check(const TBIniSettings& settings) {
    using K = TBIniSettings;
    SettingsRange::RequireFile(SettingsFile(settings));
    SettingsRange::Whole(settings, K::StimulusPresentationTime, kMinStimulusTime, kMaxStimulusTime);
    SettingsRange::Whole(settings, K::EnginesSpeed, kMinEnginesSpeed, kMaxEnginesSpeed);
    SettingsRange::Whole(settings, K::FirstStage, kMinFirstStage, kMaxFirstStage);
    SettingsRange::Whole(settings, K::SecondStage, kMinSecondStage, kMaxSecondStage);
    BowlIntensity(settings);
    SettingsRange::Whole(settings, K::LimiarInicial, kNivelMinimo, kNivelMaximo);
    StimulusTimeFromFile(settings);
    EnginesSpeedFromFile(settings);
    IntensidadeMCFromFile(settings);
    // The calibration that turns every position into motor values.
    for (K::Key key : {K::OffsetX, K::OffsetY, K::OffsetF, K::Fator, K::delta, K::X0, K::Y0, K::Z0,
                       K::LINEARCOEF, K::ANGULARCOEF})
        SettingsRange::Real(settings, key);
    SettingsRange::Whole(settings, K::FOCUSEQUATIONNUMBER, K::kFirstFocusEquation,
                         K::kLastFocusEquation);
}

} // namespace RunSettings

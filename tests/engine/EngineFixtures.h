#pragma once

#include "settings/TBIniSettings.h"

// A snapshot with the given calibration, everything else as a fresh installation has it.
inline TBIniSettings CalibrationSettings(const QString& all = "0", int focusEquation = 0) {
    TBIniSettings s;
    for (auto k : {TBIniSettings::OffsetX, TBIniSettings::OffsetY, TBIniSettings::OffsetF,
                   TBIniSettings::Fator, TBIniSettings::delta, TBIniSettings::X0, TBIniSettings::Y0,
                   TBIniSettings::Z0, TBIniSettings::LINEARCOEF, TBIniSettings::ANGULARCOEF})
        s.Set(k, all);
    s.Set(TBIniSettings::FOCUSEQUATIONNUMBER, QString::number(focusEquation));
    s.Set(TBIniSettings::LimiarInicial, "25");
    return s;
}

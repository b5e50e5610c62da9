#include "settings/TBIniSettings.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "settings/IniFile.h"
#include "settings/SettingsRange.h"

namespace {

struct KeyInfo {
    TBIniSettings::Key key;
    const char* section;
    const char* name;
};

// The keys in the order they are read from the file.
constexpr KeyInfo kLoadOrder[] = {
    {TBIniSettings::BoardType, "VIDEO", "BoardType"},
    {TBIniSettings::BoardID, "VIDEO", "BoardID"},
    {TBIniSettings::BoardChannel, "VIDEO", "BoardChannel"},
    {TBIniSettings::Brightness, "VIDEO", "Brightness"},
    {TBIniSettings::Contrast, "VIDEO", "Contrast"},
    {TBIniSettings::Saturation, "VIDEO", "Saturation"},
    {TBIniSettings::Eye, "DEFAULTS", "Eye"},
    {TBIniSettings::Program, "DEFAULTS", "Program"},
    {TBIniSettings::Strategy, "DEFAULTS", "Strategy"},
    {TBIniSettings::Monitoring, "DEFAULTS", "Monitoring"},
    {TBIniSettings::FixationTarget, "DEFAULTS", "FixationTarget"},
    {TBIniSettings::FovealThreshold, "DEFAULTS", "FovealThreshold"},
    {TBIniSettings::StimulusSize, "DEFAULTS", "StimulusSize"},
    {TBIniSettings::StimulusColor, "DEFAULTS", "StimulusColor"},
    {TBIniSettings::Fluctuation, "DEFAULTS", "Fluctuation"},
    {TBIniSettings::DecimalSeparator, "SYSTEM", "DecimalSeparator"},
    {TBIniSettings::StimulusPresentationTime, "HARDWARE", "StimulusPresentationTime"},
    {TBIniSettings::EnginesSpeed, "HARDWARE", "EnginesSpeed"},
    {TBIniSettings::FirstStage, "HARDWARE", "FirstStage"},
    {TBIniSettings::SecondStage, "HARDWARE", "SecondStage"},
    {TBIniSettings::SerialPort, "COMMUNICATION", "SerialPort"},
    {TBIniSettings::BowlIntensity, "HARDWARE", "BowlIntensity"},
    {TBIniSettings::OffsetX, "HARDWARE", "OffsetX"},
    {TBIniSettings::OffsetY, "HARDWARE", "OffsetY"},
    {TBIniSettings::OffsetF, "HARDWARE", "OffsetF"},
    {TBIniSettings::Fator, "HARDWARE", "Fator"},
    {TBIniSettings::delta, "HARDWARE", "delta"},
    {TBIniSettings::X0, "HARDWARE", "X0"},
    {TBIniSettings::Y0, "HARDWARE", "Y0"},
    {TBIniSettings::Z0, "HARDWARE", "Z0"},
    {TBIniSettings::Help, "FILES", "Help"},
    {TBIniSettings::FOCUS, "FUNCTIONS", "FOCUS"},
    {TBIniSettings::FOCUSEQUATIONNUMBER, "FUNCTIONS", "FOCUSEQUATIONNUMBER"},
    {TBIniSettings::PathBD, "DATABASE", "PathBD"},
    {TBIniSettings::LINEARCOEF, "FUNCTIONS", "LINEARCOEF"},
    {TBIniSettings::ANGULARCOEF, "FUNCTIONS", "ANGULARCOEF"},
    {TBIniSettings::DataUltimoAcesso, "SYSTEM", "DataUltimoAcesso"},
    {TBIniSettings::LimiarInicial, "DEFAULTS", "LimiarInicial"},
    {TBIniSettings::LineThickness, "DEFAULTS", "LineThickness"},
    {TBIniSettings::SupportPhone, "VIDEO", "SupportPhone"},
};
static_assert(std::size(kLoadOrder) == TBIniSettings::KeyCount);

const KeyInfo& infoOf(TBIniSettings::Key key) {
    for (const KeyInfo& k : kLoadOrder) {
        if (k.key == key)
            return k;
    }
    return kLoadOrder[0]; // unreachable: every key is in the table
}

bool isNormalised(TBIniSettings::Key key) {
    return key == TBIniSettings::Fator || key == TBIniSettings::delta ||
           key == TBIniSettings::LINEARCOEF || key == TBIniSettings::ANGULARCOEF;
}

QString readTagged(const QString& path, const QString& tag, const QString& key,
                   const QString& section, const QString& missing) {
    if (tag == QLatin1String("Int") || tag == QLatin1String("Bool")) {
        const QString text = IniFile::read(path, section, key, QString());
        int v = 1;
        if (!text.isNull() && !TryStrToInt(text, v))
            v = 1;
        if (tag == QLatin1String("Int"))
            return QString::number(v);
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return IniFile::read(path, section, key, missing);
}

} // namespace

void TBIniSettings::LoadSettings() {
    LoadSettingsFrom(AppHome::path());
}

void TBIniSettings::LoadSettingsFrom(const QString& folder) {
    const QString dir = folder.endsWith('/') ? folder : folder + '/';
    m_path = dir + QStringLiteral("VZ800.ini");
    for (const KeyInfo& k : kLoadOrder) {
        QString v = ReadKey(m_path, QStringLiteral("Str"), k.name, k.section);
        if (isNormalised(k.key))
            v = FixDecimalSeparator(v);
        if (k.key == Help)
            v = dir + v;
        m_values[k.key] = v;
    }
}

// A value that is no number names the file, the section and the key, for whoever installs the
// workstation to mend it.
int TBIniSettings::GetFOCUSEQUATIONNUMBER() const {
    return SettingsRange::Whole(*this, FOCUSEQUATIONNUMBER, kFirstFocusEquation,
                                kLastFocusEquation);
}

double TBIniSettings::real(Key key) const {
    return SettingsRange::Real(*this, key);
}

QString TBIniSettings::SectionOf(Key key) {
    return QString::fromLatin1(infoOf(key).section);
}

QString TBIniSettings::NameOf(Key key) {
    return QString::fromLatin1(infoOf(key).name);
}

QString TBIniSettings::ReadKey(const QString& path, const QString& tag, const QString& key,
                               const QString& section) {
    return readTagged(path, tag, key, section, QString::fromLatin1(kMissing));
}

void TBIniSettings::WriteKey(const QString& path, const QString& tag, bool flag,
                             const QString& value, const QString& key, const QString& section) {
    QString text = value;
    if (tag == QLatin1String("Int"))
        text = QString::number(StrToInt(value));
    else if (tag == QLatin1String("Bool"))
        text = flag ? QStringLiteral("1") : QStringLiteral("0");
    IniFile::write(path, section, key, text);
}

QString TBIniSettings::FixDecimalSeparator(const QString& value) {
    return SwapDecimalSeparator(value);
}

QString EngineReadKey(const QString& path, const QString& tag, const QString& key,
                      const QString& section) {
    return readTagged(path, tag, key, section, QStringLiteral("nada"));
}

QString TBIniSettings::GetSupportPhone() const {
    const QString telefone = value(SupportPhone).trimmed();
    return telefone == QLatin1String(kMissing) ? QString() : telefone;
}

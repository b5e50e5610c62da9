#include "settings/SettingsRange.h"

#include "core/Convert.h"
#include "settings/IniFile.h"

#include <QFileInfo>
#include <limits>

namespace {

QString fileOf(const QString& path) {
    return path.isEmpty() ? QStringLiteral("VZ800.ini") : path;
}

QString where(const QString& path, const QString& section, const QString& key) {
    return QStringLiteral("%1, seção [%2], chave %3").arg(fileOf(path), section, key);
}

QString wanted(int min, int max) {
    if (min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max())
        return QStringLiteral("um número inteiro");
    return QStringLiteral("um número inteiro de %1 a %2").arg(min).arg(max);
}

// The text is null when the key is missing.
int wholeOf(const QString& text, const QString& path, const QString& section, const QString& key,
            int min, int max) {
    if (text.isNull())
        throw SettingsError(QStringLiteral("%1: a chave não existe; deve ser %2.")
                                .arg(where(path, section, key), wanted(min, max)));
    qint64 v = 0;
    try {
        v = StrToInt64(text);
    } catch (const ConvertError&) {
        throw SettingsError(QStringLiteral("%1: \"%2\" não é %3.")
                                .arg(where(path, section, key), text, wanted(min, max)));
    }
    if (v < min || v > max)
        throw SettingsError(QStringLiteral("%1: %2 está fora do intervalo aceito, de %3 a %4.")
                                .arg(where(path, section, key), text.trimmed(),
                                     QString::number(min), QString::number(max)));
    return int(v);
}

// The snapshot stands in "error" for a missing key; the file tells whether that is what the
// key really holds.
QString snapshotText(const TBIniSettings& settings, TBIniSettings::Key key) {
    const QString text = settings.value(key);
    if (text != QLatin1String(TBIniSettings::kMissing))
        return text;
    const QString path = settings.GetSettingsPath();
    if (path.isEmpty())
        return {};
    return IniFile::read(path, TBIniSettings::SectionOf(key), TBIniSettings::NameOf(key),
                         QString());
}

} // namespace

namespace SettingsRange {

int Whole(const TBIniSettings& settings, TBIniSettings::Key key, int min, int max) {
    return wholeOf(snapshotText(settings, key), settings.GetSettingsPath(),
                   TBIniSettings::SectionOf(key), TBIniSettings::NameOf(key), min, max);
}

int Whole(const TBIniSettings& settings, TBIniSettings::Key key) {
    return Whole(settings, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int WholeFromFile(const QString& path, const QString& section, const QString& key, int min,
                  int max) {
    return wholeOf(IniFile::read(path, section, key, QString()), path, section, key, min, max);
}

double Real(const TBIniSettings& settings, TBIniSettings::Key key) {
    const QString text = snapshotText(settings, key);
    const QString path = settings.GetSettingsPath();
    const QString section = TBIniSettings::SectionOf(key);
    const QString name = TBIniSettings::NameOf(key);
    if (text.isNull())
        throw SettingsError(QStringLiteral("%1: a chave não existe; deve ser um número.")
                                .arg(where(path, section, name)));
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw SettingsError(
            QStringLiteral("%1: \"%2\" não é um número (escrito com o separador decimal \"%3\").")
                .arg(where(path, section, name), text, QString(DecimalSeparator::current())));
    return v;
}

QString Text(const TBIniSettings& settings, TBIniSettings::Key key, const QString& wanted) {
    const QString text = snapshotText(settings, key);
    if (text.isNull())
        throw SettingsError(
            QStringLiteral("%1: a chave não existe; deve ser %2.")
                .arg(where(settings.GetSettingsPath(), TBIniSettings::SectionOf(key),
                           TBIniSettings::NameOf(key)),
                     wanted));
    return text;
}

void RequireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw SettingsError(QStringLiteral("O arquivo de configuração %1 não existe.").arg(path));
}

} // namespace SettingsRange

#pragma once

#include <QString>
#include <array>

// The snapshot of VZ800.ini taken when the main window is shown. It knows every section and
// key, hands values out as text, whole numbers or real numbers, and writes single keys back.
// A missing file or key reads as "error"; a number accessor given it (or any text that is no
// number) raises SettingsError naming the file, the section and the key.
class TBIniSettings {
public:
    // The snapshot's fields, in their order (after the file path).
    enum Key {
        BoardType,
        BoardID,
        BoardChannel,
        Brightness,
        Contrast,
        Saturation,
        LineThickness,
        Eye,
        Program,
        Strategy,
        Monitoring,
        FixationTarget,
        FovealThreshold,
        StimulusSize,
        StimulusColor,
        Fluctuation,
        DecimalSeparator,
        StimulusPresentationTime,
        EnginesSpeed,
        FirstStage,
        SecondStage,
        BowlIntensity,
        OffsetX,
        OffsetY,
        OffsetF,
        Fator,
        delta,
        X0,
        Y0,
        Z0,
        LimiarInicial,
        FOCUSEQUATIONNUMBER,
        FOCUS,
        LINEARCOEF,
        ANGULARCOEF,
        DataUltimoAcesso,
        SerialPort,
        Help,
        PathBD,
        SupportPhone,
        KeyCount
    };

    static constexpr const char* kMissing = "error";
    // The focus equations the motor conversion knows.
    static constexpr int kFirstFocusEquation = 0, kLastFocusEquation = 1;

    TBIniSettings() = default;

    // Reads every snapshot key from the application folder's VZ800.ini.
    void LoadSettings();
    // The same from the VZ800.ini of another folder.
    void LoadSettingsFrom(const QString& folder);

    QString GetSettingsPath() const { return m_path; }

    // Text accessors: the stored text unchanged.
    QString GetBoardType() const { return value(BoardType); }
    QString GetBoardID() const { return value(BoardID); }
    QString GetBoardChannel() const { return value(BoardChannel); }
    QString GetBrightness() const { return value(Brightness); }
    QString GetSaturation() const { return value(Saturation); }
    QString GetLineThickness() const { return value(LineThickness); }
    QString GetEye() const { return value(Eye); }
    QString GetProgram() const { return value(Program); }
    QString GetStrategy() const { return value(Strategy); }
    QString GetMonitoring() const { return value(Monitoring); }
    QString GetFixationTarget() const { return value(FixationTarget); }
    QString GetFovealThreshold() const { return value(FovealThreshold); }
    QString GetStimulusSize() const { return value(StimulusSize); }
    QString GetStimulusColor() const { return value(StimulusColor); }
    QString GetFluctuation() const { return value(Fluctuation); }
    QString GetStimulusPresentationTime() const { return value(StimulusPresentationTime); }
    QString GetEnginesSpeed() const { return value(EnginesSpeed); }
    QString GetFirstStage() const { return value(FirstStage); }
    QString GetSecondStage() const { return value(SecondStage); }
    QString GetBowlIntensity() const { return value(BowlIntensity); }
    QString GetLimiarInicial() const { return value(LimiarInicial); }
    QString GetDataUltimoAcesso() const { return value(DataUltimoAcesso); }
    QString GetSerialPort() const { return value(SerialPort); }
    QString GetHelp() const { return value(Help); }
    QString GetPathBD() const { return value(PathBD); }
    // The technical support's telephone; empty when the installation sets none.
    QString GetSupportPhone() const;

    // Real accessors: converted with the locale's separator at every call.
    double GetOffsetX() const { return real(OffsetX); }
    double GetOffsetY() const { return real(OffsetY); }
    double GetOffsetF() const { return real(OffsetF); }
    double GetFator() const { return real(Fator); }
    double Getdelta() const { return real(delta); }
    double GetX0() const { return real(X0); }
    double GetY0() const { return real(Y0); }
    double GetZ0() const { return real(Z0); }
    double GetLINEARCOEF() const { return real(LINEARCOEF); }
    double GetANGULARCOEF() const { return real(ANGULARCOEF); }
    int GetFOCUSEQUATIONNUMBER() const;

    // The stored text of any field.
    QString value(Key key) const { return m_values[key]; }
    // Replaces a field of the snapshot only (the file is not touched): for a snapshot built in
    // memory, as the command line and the tests do.
    void Set(Key key, const QString& text) { m_values[key] = text; }
    void SetSettingsPath(const QString& path) { m_path = path; }

    static QString SectionOf(Key key);
    static QString NameOf(Key key);

    // Reads one key from the named file, afresh. Tags: "Str" (the value, or "error"),
    // "Int" (a whole number, 1 when missing), "Bool" ("True"/"False", true when missing).
    static QString ReadKey(const QString& path, const QString& tag, const QString& key,
                           const QString& section);
    // Writes one key. Tags: "Int" (the text as a whole number), "Str" (the text), "Bool"
    // (flag as "1"/"0"). Raises FileError "Unable to write to %s" on failure.
    static void WriteKey(const QString& path, const QString& tag, bool flag, const QString& value,
                         const QString& key, const QString& section);

    // "1.25" becomes "1,25" on a "," installation and "0,5" becomes "0.5" on a "." one;
    // a text that already holds the locale's separator stays as it is.
    static QString FixDecimalSeparator(const QString& value);

private:
    double real(Key key) const;

    QString m_path;
    std::array<QString, KeyCount> m_values;
};

// The exam engine's own reader: the same tags as ReadKey, with "nada" for a missing "Str" key.
QString EngineReadKey(const QString& path, const QString& tag, const QString& key,
                      const QString& section);

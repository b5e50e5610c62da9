#pragma once

#include "reports/TqrReport.h"

// The statistical report of the Central 30 and 24 threshold exams: the standard report's
// header and values, the numeric map and the chosen map side by side, the total and pattern
// deviation maps with their probability maps and legend, and the diagnosis when the diagnosis
// editor asks for it. A4 portrait, margins 7 mm, on one sheet.
class TqrRelatorio2 : public TqrReport {
public:
    explicit TqrRelatorio2(TDMVovaveruze& dm);

    // The diagnosis block ("Diagnóstico" and the text), which the diagnosis editor fills and
    // the map viewer clears; a print does not change it.
    void ShowDiagnostico(const QString& text);
    void ClearDiagnostico();
    bool DiagnosticoShown() const;

    // The picture stored with the layout, top right of the header.
    static QImage HeaderPicture();
    static ReportPageLayout Description();

protected:
    bool ShowsIndices(const QString& program, const QString& strategy) const override;
    QString PupilText(double diameter) const override;
    QString BirthDateItem() const override { return QStringLiteral("qrlValDataNasc"); }
    bool FullLetterhead() const override { return false; }
    void RestoreFixedContent() override;

private:
    QString m_diagnostico;
    bool m_diagnosticoShown = false;
};

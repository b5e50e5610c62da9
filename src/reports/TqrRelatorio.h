#pragma once

#include "reports/TqrReport.h"

// The standard report: letterhead, patient and exam header, reliability and lens values, the
// numeric map, the map of the viewer's choice with its scale, and the indices of a full
// threshold exam. A4 portrait, margins 10 mm.
class TqrRelatorio : public TqrReport {
public:
    explicit TqrRelatorio(TDMVovaveruze& dm);

    // A Screening exam has no scale: its caption, picture and ten band captions do not print.
    void HideLegend();

    static ReportPageLayout Description();

protected:
    bool ShowsIndices(const QString& program, const QString& strategy) const override;
    QString PupilText(double diameter) const override;
    QString BirthDateItem() const override { return QStringLiteral("qDataNascimento"); }
    bool FullLetterhead() const override { return true; }
};

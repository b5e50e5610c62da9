#pragma once

#include "reports/ReportData.h"
#include "reports/TqrLayout.h"

class TDMVovaveruze;

// What both report layouts do with the 27 report values: the detail values, the clinic's
// letterhead and the indices block. Each print starts from an empty layout.
class TqrReport : public TqrLayout {
public:
    TqrReport(TDMVovaveruze& dm, ReportPageLayout layout);

    // Clears the layout, stores the values, fills the detail values, the letterhead (read
    // afresh from the clinic row) and the indices block. Raises VzError when the clinic's logo
    // is not a picture.
    void SetReportData(const TReportData& data);
    // The header values: patient, age, date and time, doctor, program, strategy, birth date,
    // eye and acuity.
    void ShowHeaderData();

    const TReportData& Data() const { return m_data; }

    // The index captions and values: "MD:", "PSD:", "SF:", "CPSD:" and qMD ... qCPSD.
    static const QStringList& IndexCaptions();
    static const QStringList& IndexValues();

protected:
    // Whether the indices block prints for the program and strategy.
    virtual bool ShowsIndices(const QString& program, const QString& strategy) const = 0;
    virtual QString PupilText(double diameter) const = 0;
    virtual QString BirthDateItem() const = 0;
    // Report 1 prints the clinic's city/state and telephone too.
    virtual bool FullLetterhead() const = 0;
    // After the clearing, before the values: what the layout keeps for every print.
    virtual void RestoreFixedContent() {}

private:
    void fillDetail();
    void fillLetterhead();
    void fillIndices();

    TDMVovaveruze& m_dm;
    TReportData m_data;
};

// Shared builders of the two layout descriptions.
namespace ReportItems {
ReportItem Label(ReportBand band, const QString& text, double left, double top, double width,
                 ReportFont font = ReportFont::Caption);
ReportItem Value(ReportBand band, const QString& name, double left, double top, double width,
                 ReportFont font = ReportFont::Value);
ReportItem PictureBox(ReportBand band, const QString& name, double left, double top, double width,
                      double height, ReportItem::Fit fit = ReportItem::Fit::Stretch);
ReportItem Rule(ReportBand band, double left, double top, double width, double height);
// A fixed label that a print enables or disables by name.
ReportItem Named(const QString& name, ReportItem label);
// A right-aligned caption whose text ends at right.
ReportItem RightCaption(ReportBand band, const QString& name, const QString& text, double right,
                        double top, double width, ReportFont font);
// The ten captions of the threshold scale, from the highest band down, and their left edges
// from the first caption's: the shorter ones move right towards the scale picture.
const QStringList& ScaleCaptions();
double ScaleCaptionIndent(int band);
} // namespace ReportItems

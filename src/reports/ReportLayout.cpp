#include "reports/ReportLayout.h"

#include "core/VzError.h"

QRectF ReportPageLayout::PageBox(const ReportItem& item) const {
    double top = margin;
    if (item.band == ReportBand::Detail)
        top += headerHeight;
    else if (item.band == ReportBand::Footer)
        top = kPageHeight - margin - footerHeight;
    return item.box.translated(margin, top);
}

const ReportItem& ReportPageLayout::Item(const QString& key) const {
    for (const ReportItem& item : items)
        if (item.Key() == key)
            return item;
    throw VzError(QStringLiteral("O relatório não tem o elemento %1").arg(key));
}

bool ReportPageLayout::Has(const QString& key) const {
    for (const ReportItem& item : items)
        if (item.Key() == key)
            return true;
    return false;
}

ReportFontSpec FontSpec(ReportFont font) {
    const QColor navy(0, 0, 128);
    const QColor blue(0, 0, 255);
    const QString tahoma = QStringLiteral("Tahoma");
    const QString arial = QStringLiteral("Arial");
    switch (font) {
    case ReportFont::Caption:
        return {tahoma, 10, true, false, navy};
    case ReportFont::SmallCaption:
        return {tahoma, 8, true, false, navy};
    case ReportFont::Value:
        return {tahoma, 8, true, false, blue};
    case ReportFont::TitleBlue:
        return {tahoma, 12, true, false, blue};
    case ReportFont::TitleNavy:
        return {tahoma, 12, true, false, navy};
    case ReportFont::DiagnosisTitle:
        return {arial, 10, true, true, QColor(255, 0, 0)};
    case ReportFont::DiagnosisText:
        return {arial, 9, false, false, QColor(0, 0, 0)};
    }
    return {tahoma, 10, true, false, navy};
}

#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

// A printed page as a table of items, each in a millimetre box measured from the top-left
// corner of its band. The bands stand one below the other from the top margin: the page header,
// then the detail; the footer sits on the bottom margin.
enum class ReportBand { Header, Detail, Footer };

// The fonts of the layouts.
enum class ReportFont {
    Caption,        // Tahoma 10 pt bold navy
    SmallCaption,   // Tahoma 8 pt bold navy
    Value,          // Tahoma 8 pt bold blue
    TitleBlue,      // Tahoma 12 pt bold blue
    TitleNavy,      // Tahoma 12 pt bold navy
    DiagnosisTitle, // Arial 10 pt bold underlined red
    DiagnosisText,  // Arial 9 pt black
};

struct ReportItem {
    enum class Kind {
        Label,   // a fixed text
        Value,   // a text set for each print
        Picture, // a picture set for each print (or stored with the layout)
        Rule,    // a filled rectangle
    };
    // Stretch fills the box; Natural draws the picture at its screen size (96 pixels to the
    // inch) from the box's top-left corner, cut at the box.
    enum class Fit { Stretch, Natural };

    Kind kind = Kind::Label;
    QString name; // the element's name; empty for a fixed label, which is known by its text
    ReportBand band = ReportBand::Detail;
    QRectF box;   // millimetres from the band's top-left corner
    QString text; // a label's text
    ReportFont font = ReportFont::Caption;
    bool alignRight = false;
    bool wordWrap = false;
    Fit fit = Fit::Stretch;
    bool enabledAtStart = true;

    // The name a test or a caller finds the item by: its name, or a fixed label's text.
    QString Key() const { return name.isEmpty() ? text : name; }
};

struct ReportPageLayout {
    double margin = 10;      // mm on every side of an A4 portrait sheet
    double headerHeight = 0; // mm
    double footerHeight = 0; // mm; 0: no footer band
    std::vector<ReportItem> items;

    // The item's box in millimetres from the sheet's top-left corner.
    QRectF PageBox(const ReportItem& item) const;
    // Raises VzError for a name the layout does not have.
    const ReportItem& Item(const QString& key) const;
    bool Has(const QString& key) const;

    static constexpr double kPageWidth = 210.0;
    static constexpr double kPageHeight = 297.0;
};

// The font of a style, and its colour.
struct ReportFontSpec {
    QString family;
    double points = 10;
    bool bold = true;
    bool underline = false;
    QColor colour;
};
ReportFontSpec FontSpec(ReportFont font);

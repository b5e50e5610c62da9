#pragma once

#include "reports/ReportLayout.h"

#include <QHash>
#include <QImage>
#include <QString>

class QPagedPaintDevice;

// One report layout and what a print puts into it: the text of each value, the picture of each
// picture item and which items print. Drawn on any paged device: a PDF file, a printer or the
// print preview.
class TqrLayout {
public:
    explicit TqrLayout(ReportPageLayout layout);
    virtual ~TqrLayout();
    TqrLayout(const TqrLayout&) = delete;
    TqrLayout& operator=(const TqrLayout&) = delete;

    const ReportPageLayout& Layout() const { return m_layout; }

    // By the item's key (its name, or a fixed label's text); VzError for an unknown key.
    void SetText(const QString& key, const QString& text);
    QString Text(const QString& key) const;
    void SetPicture(const QString& key, const QImage& picture);
    QImage Picture(const QString& key) const;
    // A disabled item does not print.
    void SetEnabled(const QString& key, bool enabled);
    bool IsEnabled(const QString& key) const;

    // Draws the sheet: A4 portrait, the device's own margins set to none, the layout's margins
    // in the items' places. Raises VzError when the device cannot be painted on.
    void Render(QPagedPaintDevice& device) const;
    // Raises VzError when the file cannot be written.
    void WritePdf(const QString& path) const;

protected:
    // Every value empty, every picture cleared, every item enabled as at the start: what one
    // print leaves must never reach the next.
    void ClearPrint();

private:
    struct State {
        QString text;
        QImage picture;
        bool enabled = true;
    };
    State& state(const QString& key);
    const State& state(const QString& key) const;

    ReportPageLayout m_layout;
    QHash<QString, State> m_state;
};

#pragma once

class QWidget;
class TqrLayout;

// Where the viewer sends a filled report: the print preview or a printer. The windows use the
// dialogs; tests record what was sent.
class TReportPrinter {
public:
    virtual ~TReportPrinter() = default;
    // Shows the page in the preview (which can also print it).
    virtual void Preview(const TqrLayout& layout, QWidget* parent) = 0;
    // Prints on the printer the operator chooses; false when the operator cancelled.
    virtual bool Print(const TqrLayout& layout, QWidget* parent) = 0;
};

// The print preview (QPrintPreviewDialog) and the printer dialog (QPrintDialog, which also
// offers a PDF file); A4 portrait.
class DialogReportPrinter : public TReportPrinter {
public:
    void Preview(const TqrLayout& layout, QWidget* parent) override;
    bool Print(const TqrLayout& layout, QWidget* parent) override;
};

#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A transparent button laid over a picture: it shows its highlight picture while the pointer
// is over it and nothing otherwise, so the picture below shows through. Disabled, it veils its
// area so the operator sees that the function is not available. Without a highlight picture
// (artwork missing) it draws its own text, so the window stays usable. A "&" in its text gives it
// an Alt key, as a push button's does.
class TBtnImage : public QAbstractButton {
    Q_OBJECT
public:
    explicit TBtnImage(QWidget* parent = nullptr);

    void SetHighlight(const QPixmap& picture);
    bool Highlighted() const { return m_hover && isEnabled(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPixmap m_highlight;
    bool m_hover = false;
};

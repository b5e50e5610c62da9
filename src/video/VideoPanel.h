#pragma once

#include <QSize>
#include <QString>

class QImage;

// What an eye monitor needs of the window area it shows its picture in. The monitors live in
// a layer without widgets; the exam window's video panel implements this.
class VideoPanel {
public:
    virtual ~VideoPanel() = default;

    // The area the picture must fit in, in pixels.
    virtual QSize PictureArea() const = 0;
    // The newest picture, already scaled to the area and with its overlay drawn.
    virtual void ShowPicture(const QImage& picture) = 0;
    // Hides or shows the picture; the monitor keeps acquiring while it is hidden.
    virtual void SetPictureVisible(bool visible) = 0;
    // Why there is no picture (no device, a failed device): shown in place of the picture.
    virtual void ShowNotice(const QString& text) = 0;
};

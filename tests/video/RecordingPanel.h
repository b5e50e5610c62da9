#pragma once

#include "video/VideoPanel.h"

#include <QImage>
#include <QStringList>

// The monitors' panel as a record: the pictures, notices and visibility it was given.
class RecordingPanel : public VideoPanel {
public:
    QSize area{160, 120};
    QImage picture;
    int pictures = 0;
    QStringList notices;
    bool visible = true;

    QSize PictureArea() const override { return area; }
    void ShowPicture(const QImage& p) override {
        picture = p;
        ++pictures;
    }
    void SetPictureVisible(bool v) override { visible = v; }
    void ShowNotice(const QString& text) override { notices << text; }
};

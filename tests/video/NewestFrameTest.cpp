/*
 * Checks that NewestFrame hands frames offered from another thread to the event loop and delivers
 * only the latest pending one. Arrived fires only when events are processed, a newer offer
 * replaces an undelivered one, and Clear drops a pending frame without blocking later offers.
 */
#include "video/NewestFrame.h"

#include <QCoreApplication>
#include <QVideoFrameFormat>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A camera frame of one colour, as the capture framework hands it over.
QVideoFrame CameraFrame(QColor colour) {
    // An 8 by 6 image filled with one colour is enough to read a single centre pixel back.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(colour);
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    // Rows are copied one at a time because the frame's bytesPerLine may be wider than width times
    // 4.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y),
                    size_t(image.width()) * 4);
    frame.unmap();
    return frame;
}

} // namespace

TEST(NewestFrameTest, OnlyTheNewestOfTheFramesOfferedMeanwhileIsDelivered) {
    NewestFrame newest;
    QList<QColor> delivered;
    // The context object is newest, so the lambda runs in this thread when events are processed,
    // and pixel (4, 3) lies inside the 8 by 6 frame.
    QObject::connect(&newest, &NewestFrame::Arrived, &newest,
                     [&](const QImage& image) { delivered << image.pixelColor(4, 3); });

    // The capture thread offers three frames while this thread is busy.
    std::thread capture([&] {
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            newest.Offer(CameraFrame(c));
    });
    capture.join();
    // Nothing is delivered yet: Offer only queues delivery to the event loop.
    EXPECT_TRUE(delivered.isEmpty());
    QCoreApplication::processEvents();
    // Red and green were replaced by blue before the loop ran, so one delivery with blue is
    // expected.
    EXPECT_EQ(delivered, QList<QColor>{QColor(Qt::blue)});

    newest.Offer(CameraFrame(Qt::yellow));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QList<QColor>({QColor(Qt::blue), QColor(Qt::yellow)}));
}

TEST(NewestFrameTest, AClearedFrameIsNeverDelivered) {
    NewestFrame newest;
    int delivered = 0;
    QObject::connect(&newest, &NewestFrame::Arrived, &newest, [&] { ++delivered; });
    newest.Offer(CameraFrame(Qt::red));
    // Clear before processEvents drops the pending frame, so the queued delivery finds nothing.
    newest.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
    // Offering again after a cleared delivery works as before.
    newest.Offer(CameraFrame(Qt::green));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
}

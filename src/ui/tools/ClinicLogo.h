#pragma once

#include <QImage>
#include <QSize>

// The clinic's logo as the tools window keeps it: at most 100 x 100 pixels, 32 bits a pixel.
namespace ClinicLogo {

constexpr int kLado = 100;

// A picture that fits the logo area is taken as it is; a larger one only stretched, on the
// operator's word.
bool Fits(QSize size);
// The whole picture drawn stretched into 100 x 100.
QImage Stretch(const QImage& picture);
// A picture as the logo keeps it: 32 bits a pixel, its own size.
QImage AsLogo(const QImage& picture);
// The logo area as shown: white, with the logo (if any) in its middle.
QImage ForDisplay(const QImage& logo);

} // namespace ClinicLogo

#include "gl/TBGLCanvas.h"

#include "core/Convert.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Value bands of 5 dB (0, 1-5, 6-10, ... 36-40, 41-50), from the viewer's legend.
constexpr std::array<float, 10> kGreyLevels{0.0f,   26.0f / 255, 0.2f,   0.301f, 0.4f,
                                            0.501f, 0.6f,        0.701f, 0.8f,   1.0f};
constexpr std::array<TBGLCanvas::Colour, 10> kColours{{{0.0f, 0.0f, 0.607f},
                                                       {0.0f, 0.333f, 0.607f},
                                                       {0.0f, 0.521f, 0.8f},
                                                       {0.0f, 0.58f, 0.65f},
                                                       {0.0f, 0.572f, 0.407f},
                                                       {0.0f, 0.605f, 0.227f},
                                                       {0.588f, 0.792f, 0.109f},
                                                       {0.988f, 0.858f, 0.0f},
                                                       {0.913f, 0.505f, 0.101f},
                                                       {1.0f, 0.0f, 0.0f}}};

int Band(int value) {
    if (value <= 0)
        return 0;
    if (value >= 41)
        return 9;
    return (value - 1) / 5 + 1;
}

} // namespace

TBGLCanvas::~TBGLCanvas() {
    if (m_nurbs)
        gluDeleteNurbsRenderer(m_nurbs);
}

bool TBGLCanvas::LoadPoints(const QStringList* memo) {
    m_points.clear();
    if (!memo)
        return false;
    for (const QString& line : *memo) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.trimmed().split('%');
        Point p;
        p.x = static_cast<float>(StrToFloat(fields.value(0)));
        p.y = static_cast<float>(StrToFloat(fields.value(1)));
        p.value = std::max(0.0f, static_cast<float>(StrToFloat(fields.value(2))));
        m_points.push_back(p);
    }
    return true;
}

std::optional<TBGLCanvas::Colour> TBGLCanvas::ValueColour(int value, int colourMode) {
    if (value > 50 || value < 0)
        return std::nullopt;
    const int band = Band(value);
    if (colourMode == kGrey)
        return Colour{kGreyLevels[band], kGreyLevels[band], kGreyLevels[band]};
    return kColours[band];
}

void TBGLCanvas::ApplyValueColour(int value) const {
    if (const auto colour = ValueColour(value, m_colourMode))
        glColor3f((*colour)[0], (*colour)[1], (*colour)[2]);
}

GLUnurbs* TBGLCanvas::NurbsRenderer() {
    if (!m_nurbs)
        m_nurbs = gluNewNurbsRenderer();
    return m_nurbs;
}

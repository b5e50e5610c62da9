#pragma once

#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct GLUnurbs;

// The points every OpenGL drawer of one exam shares: position and threshold of each point of
// the point list text, the colour mode of the map on screen, and the one NURBS renderer.
class TBGLCanvas {
public:
    struct Point {
        float x = 0, y = 0, value = 0;
    };
    using Colour = std::array<float, 3>;
    // Map kinds: 0 numeric, 1 grey scale, 2 colour, 3 points; only 1 draws in grey.
    static constexpr int kGrey = 1;
    static constexpr int kColour = 2;

    TBGLCanvas() = default;
    ~TBGLCanvas();
    TBGLCanvas(const TBGLCanvas&) = delete;
    TBGLCanvas& operator=(const TBGLCanvas&) = delete;

    // Reads every non-empty line "x%y%value[%...]"; a negative value counts as 0. False when
    // there is no point list at all. Raises ConvertError on a field that is not a number.
    bool LoadPoints(const QStringList* memo);
    const std::vector<Point>& Points() const { return m_points; }
    int PointCount() const { return static_cast<int>(m_points.size()); }

    void SetColourMode(int mode) { m_colourMode = mode; }
    int ColourMode() const { return m_colourMode; }

    // The colour of a whole-dB value in a colour mode; none above 50 (the colour in force is
    // kept).
    static std::optional<Colour> ValueColour(int value, int colourMode);
    // Sets the current OpenGL colour from the value.
    void ApplyValueColour(int value) const;

    // Created on first use; the context that draws must be current.
    GLUnurbs* NurbsRenderer();

private:
    std::vector<Point> m_points;
    int m_colourMode = 0;
    GLUnurbs* m_nurbs = nullptr;
};

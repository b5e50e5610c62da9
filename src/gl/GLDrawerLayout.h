#pragma once

#include <QString>
#include <array>
#include <vector>

// Everything that tells one program's drawer from another: where the vertices lie, which point
// each vertex shows, what the 3-D relief leaves out, the triangles that fill the outline's
// steps, and the scales and rings the viewer applies.
struct GLDrawerLayout {
    using Vertex = std::array<int, 2>; // (row, column), both from 1
    using Triangle = std::array<Vertex, 3>;
    using Scale = std::array<float, 3>;
    enum class WhiteMask { None, LeftEye24, RightEye24 };

    QString name;
    int size = 10; // vertices per row and per column
    std::vector<float> columnsX;
    std::vector<float> rowsY;        // from top to bottom
    std::vector<int> points;         // size x size point numbers (1-based), row by row
    std::vector<QString> vertexMask; // size rows of "#"/"."; empty: every vertex
    std::vector<QString> cellMask;   // size - 1 rows; empty: every cell
    std::vector<Triangle> cornerTriangles;
    Scale scale2D{0.8f, 0.8f, 0.0f};
    std::vector<int> ringRadii;  // white rings of the 2-D map, in drawing order
    std::vector<Scale> scales3D; // applied in order on top of the camera
    WhiteMask whiteMask = WhiteMask::None;
    // The 30-60 degree field's base leaves out zero quads outside the ring it tests.
    bool baseInsideVertexMask = false;

    static const GLDrawerLayout& Central30();
    static const GLDrawerLayout& Central10();
    static const GLDrawerLayout& Central24();
    static const GLDrawerLayout& CentralDir24();
    static const GLDrawerLayout& Central60();
    static const GLDrawerLayout& Macula();
};

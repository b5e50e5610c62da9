#include "gl/GLDrawerLayout.h"

#include <QRegularExpression>
#include <QStringList>
#include <numeric>

namespace {

// "1 1 2 / 3 4 4": rows separated by "/", numbers by blanks.
std::vector<int> Numbers(const QString& table) {
    static const QRegularExpression separators(QStringLiteral("[\\s/]+"));
    std::vector<int> numbers;
    for (const QString& field : table.split(separators, Qt::SkipEmptyParts))
        numbers.push_back(field.toInt());
    return numbers;
}

std::vector<QString> Rows(const char* table) {
    std::vector<QString> rows;
    for (const QString& row : QString::fromLatin1(table).split('/', Qt::SkipEmptyParts))
        rows.push_back(row.trimmed());
    return rows;
}

// "(1,4)(2,4)(2,3); ...": triangles of (row, column) vertices.
std::vector<GLDrawerLayout::Triangle> Triangles(const char* list) {
    static const QRegularExpression punctuation(QStringLiteral("[(),;]"));
    const std::vector<int> n = Numbers(QString::fromLatin1(list).replace(punctuation, " "));
    std::vector<GLDrawerLayout::Triangle> triangles;
    for (std::size_t k = 0; k + 5 < n.size(); k += 6)
        triangles.push_back({{{n[k], n[k + 1]}, {n[k + 2], n[k + 3]}, {n[k + 4], n[k + 5]}}});
    return triangles;
}

std::vector<int> Radii(int from, int to) {
    std::vector<int> radii;
    for (int r = from; from <= to ? r <= to : r >= to; r += from <= to ? 1 : -1)
        radii.push_back(r);
    return radii;
}

const std::vector<float> kCentral30Axis{-26, -20, -14, -8, -2, 2, 8, 14, 20, 26};
const std::vector<float> kCentral24Axis{-30, -20, -14, -8, -2, 2, 8, 14, 20, 30};
const std::vector<float> kCentral60Axis{-55, -40, -28, -16, -4, 4, 16, 28, 40, 55};

std::vector<float> Reversed(std::vector<float> axis) {
    return {axis.rbegin(), axis.rend()};
}

const char* const kCentral30Vertices =
    "...####... / ..######.. / .########. / ########## / ########## / ########## / "
    "########## / .########. / ..######.. / ...####...";
const char* const kCentral30Cells = "...###... / ..#####.. / .#######. / ######### / ######### / "
                                    "######### / .#######. / ..#####.. / ...###...";
const char* const kCentral30Triangles =
    "(1,4)(2,4)(2,3); (2,3)(3,3)(3,2); (3,2)(4,2)(4,1); (1,7)(2,7)(2,8); (2,8)(3,8)(3,9); "
    "(3,9)(4,9)(4,10); (7,9)(7,10)(8,9); (8,8)(8,9)(9,8); (9,7)(9,8)(10,7); (7,1)(7,2)(8,2); "
    "(8,2)(8,3)(9,3); (9,3)(9,4)(10,4)";

const char* const kCentral24Points =
    "1 1 1 1 2 3 4 4 4 4 / 1 1 1 1 2 3 4 4 4 4 / 5 5 5 6 7 8 9 10 10 10 / "
    "11 11 12 13 14 15 16 17 18 18 / %1 / %2 / 37 37 38 39 40 41 42 43 44 44 / "
    "45 45 45 46 47 48 49 50 50 50 / 51 51 51 51 52 53 54 54 54 54 / "
    "51 51 51 51 52 53 54 54 54 54";

// The two Central 24 drawers differ in rows 5 and 6 of their point table, their cell masks,
// corner triangles, white masks and 3-D scales.
struct Eye24 {
    const char* name;
    const char* row5;
    const char* row6;
    const char* cellMask;
    const char* triangles;
    float scale3D;
    GLDrawerLayout::WhiteMask whiteMask;
};

GLDrawerLayout Central24Layout(const Eye24& eye) {
    GLDrawerLayout l;
    l.name = QString::fromLatin1(eye.name);
    l.columnsX = kCentral24Axis;
    l.rowsY = Reversed(kCentral24Axis);
    l.points = Numbers(QString::fromLatin1(kCentral24Points).arg(eye.row5, eye.row6));
    l.vertexMask = Rows(kCentral30Vertices);
    l.cellMask = Rows(eye.cellMask);
    l.cornerTriangles = Triangles(eye.triangles);
    l.ringRadii = Radii(27, 38);
    l.scales3D = {{eye.scale3D, eye.scale3D, eye.scale3D}};
    l.whiteMask = eye.whiteMask;
    return l;
}

} // namespace

const GLDrawerLayout& GLDrawerLayout::Central30() {
    static const GLDrawerLayout layout = [] {
        GLDrawerLayout l;
        l.name = QStringLiteral("Central 30");
        l.columnsX = kCentral30Axis;
        l.rowsY = Reversed(kCentral30Axis);
        l.points = Numbers("1 1 1 1 2 3 4 4 4 4 / 5 5 5 6 7 8 9 10 10 10 / "
                           "11 11 12 13 14 15 16 17 18 18 / 19 20 21 22 23 24 25 26 27 28 / "
                           "29 30 31 32 33 34 35 36 37 38 / 39 40 41 42 43 44 45 46 47 48 / "
                           "49 50 51 52 53 54 55 56 57 58 / 59 59 60 61 62 63 64 65 66 66 / "
                           "67 67 67 68 69 70 71 72 72 72 / 73 73 73 73 74 75 76 76 76 76");
        l.vertexMask = Rows(kCentral30Vertices);
        l.cellMask = Rows(kCentral30Cells);
        l.cornerTriangles = Triangles(kCentral30Triangles);
        l.ringRadii = Radii(27, 38);
        l.scales3D = {{0.7f, 0.7f, 0.7f}, {0.6f, 0.6f, 0.6f}};
        return l;
    }();
    return layout;
}

const GLDrawerLayout& GLDrawerLayout::Central10() {
    static const GLDrawerLayout layout = [] {
        GLDrawerLayout l = Central30();
        l.name = QStringLiteral("Central 10");
        l.points = Numbers("1 1 1 1 1 2 2 2 2 2 / 3 3 3 4 5 6 7 8 8 8 / "
                           "9 9 10 11 12 13 14 15 16 16 / 17 17 18 19 20 21 22 23 24 24 / "
                           "25 26 27 28 29 30 31 32 33 34 / 35 36 37 38 39 40 41 42 43 44 / "
                           "45 45 46 47 48 49 50 51 52 52 / 53 53 54 55 56 57 58 59 60 60 / "
                           "61 61 61 62 63 64 65 66 66 66 / 67 67 67 67 67 68 68 68 68 68");
        l.scales3D = {{0.4f, 0.4f, 0.4f}};
        return l;
    }();
    return layout;
}

const GLDrawerLayout& GLDrawerLayout::Central24() {
    static const GLDrawerLayout layout = Central24Layout(
        {"Central 24 left eye", "19 19 20 21 22 23 24 25 26 27", "28 28 29 30 31 32 33 34 35 36",
         "......... / ...###... / ..#####.. / .#######. / .######## / .######## / ..#####.. / "
         "...###... / .........",
         "(5,10)(5,9)(4,9); (4,9)(4,8)(3,8); (3,8)(3,7)(2,7); (6,10)(6,9)(7,9); (7,8)(7,9)(8,8); "
         "(8,7)(8,8)(9,7); (2,4)(3,4)(3,3); (3,3)(4,3)(4,2); (7,2)(7,3)(8,3); (8,3)(8,4)(9,4)",
         0.4f, WhiteMask::LeftEye24});
    return layout;
}

const GLDrawerLayout& GLDrawerLayout::CentralDir24() {
    static const GLDrawerLayout layout = Central24Layout(
        {"Central 24 right eye", "19 20 21 22 23 24 25 26 27 27", "28 29 30 31 32 33 34 35 36 36",
         "......... / ...###... / ..#####.. / .#######. / ########. / .#######. / ..#####.. / "
         "...###... / .........",
         "(2,4)(3,4)(3,3); (3,3)(4,3)(4,2); (4,2)(5,2)(5,1); (6,1)(6,2)(7,2); (7,2)(7,3)(8,3); "
         "(8,3)(8,4)(9,4); (8,7)(8,8)(9,7); (7,8)(7,9)(8,8); (3,8)(4,8)(4,9); (2,7)(3,7)(3,8)",
         0.5f, WhiteMask::RightEye24});
    return layout;
}

const GLDrawerLayout& GLDrawerLayout::Central60() {
    static const GLDrawerLayout layout = [] {
        GLDrawerLayout l;
        l.name = QStringLiteral("Periferico 30-60");
        l.columnsX = kCentral60Axis;
        l.rowsY = Reversed(kCentral60Axis);
        // The untested centre repeats the innermost point of each side.
        l.points = Numbers("1 1 1 1 2 3 4 4 4 4 / 5 5 6 7 8 9 10 11 12 12 / "
                           "13 14 15 16 17 18 19 20 21 22 / 23 24 25 25 25 26 26 26 27 28 / "
                           "29 30 31 31 31 32 32 32 33 34 / 35 36 37 37 37 38 38 38 39 40 / "
                           "41 42 43 43 43 44 44 44 45 46 / 47 47 48 49 50 51 52 53 54 54 / "
                           "55 55 56 57 58 59 60 61 62 62 / 63 63 63 64 65 66 67 68 68 68");
        l.vertexMask = Rows("...####... / .########. / ########## / ###....### / ###....### / "
                            "###....### / ###....### / .########. / .########. / ..######..");
        l.cellMask = Rows("...###... / .#######. / ##.....## / ##.....## / ##.....## / "
                          "##.....## / .#.....#. / .#######. / ..#####..");
        l.cornerTriangles =
            Triangles("(1,4)(2,4)(2,3); (2,2)(2,3)(1,4); (3,1)(3,2)(2,2); (1,7)(2,7)(2,8); "
                      "(1,7)(2,8)(2,9); (2,9)(3,9)(3,10); (7,9)(7,10)(8,9); (7,10)(8,9)(9,9); "
                      "(9,8)(9,9)(10,8); (7,1)(7,2)(8,2); (7,1)(8,2)(9,2); (9,2)(9,3)(10,3); "
                      "(3,3)(4,3)(3,4); (3,4)(4,3)(5,3); (3,4)(3,5)(5,3); (3,7)(3,8)(4,8); "
                      "(3,6)(3,7)(4,8); (3,6)(4,8)(5,8); (7,3)(8,3)(8,4); (6,3)(7,3)(8,4); "
                      "(6,3)(8,4)(8,5); (7,8)(8,8)(8,7); (6,8)(7,8)(8,7); (6,8)(8,7)(8,6)");
        l.scale2D = {0.4f, 0.4f, 0.4f};
        // The outer band, then filled discs that hide the untested centre.
        l.ringRadii = Radii(56, 81);
        const std::vector<int> centre = Radii(27, 2);
        l.ringRadii.insert(l.ringRadii.end(), centre.begin(), centre.end());
        l.scales3D = {{0.25f, 0.25f, 0.25f}};
        l.baseInsideVertexMask = true;
        return l;
    }();
    return layout;
}

const GLDrawerLayout& GLDrawerLayout::Macula() {
    static const GLDrawerLayout layout = [] {
        GLDrawerLayout l;
        l.name = QStringLiteral("Mácula");
        l.size = 4;
        l.columnsX = {-6, -2, 2, 6};
        l.rowsY = {6, 2, -2, -6};
        l.points.resize(16);
        std::iota(l.points.begin(), l.points.end(), 1);
        l.scale2D = {3.5f, 3.5f, 0.0f};
        l.scales3D = {{1.4f, 1.4f, 0.3f}};
        return l;
    }();
    return layout;
}

/*
 * Checks the text form of exam points. BuildPointListText writes one "x%y%..." line per point from
 * the point array and a matching coordinate list, and PointArrayFromText reads such lines back
 * into points.
 */
#include "exam/PointListText.h"

#include "QtPrinters.h"
#include "core/VzError.h"

#include <gtest/gtest.h>

namespace {

TMatExame Once(int nivel) {
    TMatExame p;
    p.nivel = std::int8_t(nivel);
    return p;
}

// nivel is set to 99 so the written line is seen to carry the determinations, up to detDesejadas
// of them, and never the level.
TMatExame Retested(int d1, int d2, int d3, int desejadas) {
    TMatExame p;
    p.nivel = 99; // never written for a retested point
    p.reteste = 1;
    p.detDesejadas = std::uint8_t(desejadas);
    p.det1 = std::int8_t(d1);
    p.det2 = std::int8_t(d2);
    p.det3 = std::int8_t(d3);
    return p;
}

} // namespace

TEST(PointListTextTest, WritesEachFormOfLine) {
    const TArrayOfTMatExame pontos = {Once(31), Retested(30, 28, 0, 2), Once(0),
                                      Retested(28, 31, 29, 3), Once(1)};
    const std::vector<QPoint> xy = {{3, 3}, {-3, 3}, {9, -3}, {-27, -9}, {15, 0}};
    EXPECT_EQ(BuildPointListText(pontos, xy),
              QStringList({"3%3%31", "-3%3%30%28", "9%-3%0", "-27%-9%28%31%29", "15%0%1"}));
    // Coordinates must match the points one to one; a shorter list throws VzError.
    EXPECT_THROW(BuildPointListText(pontos, {{0, 0}}), VzError);
}

TEST(PointListTextTest, ReadsStoredLinesBackIntoPoints) {
    // Coordinates come back in motorH and motorV. A single value fills det1 with reteste 0, and
    // two or more values set reteste 1.
    const TArrayOfTMatExame p = PointArrayFromText({"3%3%31", "-3%3%28%31", "-27%-9%28%31%29"});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].motorH, 3);
    EXPECT_EQ(p[0].det1, 31);
    EXPECT_EQ(p[0].reteste, 0);
    EXPECT_EQ(p[0].nivel, 0);
    EXPECT_EQ(p[1].motorH, -3);
    EXPECT_EQ(p[1].reteste, 1);
    EXPECT_EQ(p[1].det1, 28);
    EXPECT_EQ(p[1].det2, 31);
    EXPECT_EQ(p[2].motorV, -9);
    EXPECT_EQ(p[2].det3, 29);
}

TEST(PointListTextTest, FieldThatIsNotANumberNamesItself) {
    // Fields past the fifth stay joined to it, so "3%4" arrives as one bad field. The valid first
    // line does not stop the second from failing.
    const QList<std::pair<QString, QString>> cases = {
        {"3%3%3a", "'3a' is not a valid integer value"},
        {"3%3", "'' is not a valid integer value"},
        {"3%3%1%2%3%4", "'3%4' is not a valid integer value"},
    };
    for (const auto& [line, message] : cases) {
        try {
            PointArrayFromText({"1%1%20", line});
            ADD_FAILURE() << line.toStdString() << " was read";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

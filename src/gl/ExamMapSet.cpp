/*
 * Paints the result images of one exam as named PNG images. PaintExamMaps always adds the numeric
 * map. It then adds the points map, three OpenGL captures and four deviation maps, each only when
 * the exam's program, strategy, eye and stimulus size qualify. The deviation maps take their
 * normal values from a NormalRefSource that the caller's factory creates fresh for every map,
 * since each TBNormalRef takes ownership of the one it gets.
 */
#include "gl/ExamMapSet.h"

#include "analysis/Indices.h"
#include "analysis/TBNormalRef.h"
#include "exam/NormalRefSource.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "maps/MapChart.h"
#include "maps/TBMapNumerico.h"
#include "maps/TBMapPontos.h"

namespace {

const QString kCentral30 = QStringLiteral("Central 30º");
const QString kCentral24 = QStringLiteral("Central 24º");
const QString kScreening = QStringLiteral("Screening");
// The statistical report's images.
const QSize kReportImage(380, 300);
constexpr int kReportFont = 7;

bool HasPointsMap(const ExamMapInput& exam) {
    return (exam.program == kCentral30 || exam.program == kCentral24) &&
           exam.strategy != kScreening;
}

bool HasOpenGLMaps(const ExamMapInput& exam) {
    // A throwaway canvas lets the scene answer whether it has a drawer for this program and eye;
    // nothing is drawn on it.
    TBGLCanvas canvas;
    return exam.strategy != kScreening && GLMapScene(canvas).DrawerFor(exam.program, exam.eye);
}

// The statistical report: an eligible exam tested with the size III stimulus, which the
// normal values describe.
bool HasDeviationMaps(const ExamMapInput& exam) {
    return IndicesEligible(exam.program, exam.strategy) &&
           exam.stimulusSize == QStringLiteral("III");
}

// Any eye text without "Direito" counts as left, including an empty one.
bool LeftEye(const ExamMapInput& exam) {
    return !exam.eye.contains(QStringLiteral("Direito"));
}

QImage WhiteImage(const QSize& size) {
    // A new QImage holds undefined pixels, so it is filled white before the map draws on it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage PaintNumericMap(const ExamMapInput& exam) {
    QImage image = WhiteImage(exam.size);
    TBMapNumerico map;
    map.Setup(exam.pointLines, LeftEye(exam), image, 1, Qt::white, Qt::black, exam.fontSize,
              QStringLiteral("Arial"), exam.strategy, MapChart::GridKindOf(exam.program));
    map.DrawNumeric(false);
    return image;
}

QImage PaintPointsMap(const ExamMapInput& exam) {
    QImage image = WhiteImage(exam.size);
    TBMapPontos map;
    map.Setup(exam.pointLines, LeftEye(exam), image, 1, Qt::white, Qt::black, exam.fontSize,
              QStringLiteral("Arial"), exam.strategy, MapChart::GridKindOf(exam.program));
    // Central 30 has its own tile layout; every other program uses the general one.
    if (exam.program == kCentral30)
        map.DrawTileMap30();
    else
        map.DrawTileMap();
    return image;
}

namespace {

QStringList DeviationList(const ExamMapInput& exam, DeviationMap kind,
                          std::unique_ptr<NormalRefSource> source) {
    TBNormalRef reference(std::move(source));
    const bool c30 = exam.program == kCentral30;
    // The age is clamped before the byte cast, so 300 becomes 255 and -3 becomes 0 rather than
    // wrapping.
    const auto age = static_cast<std::uint8_t>(std::clamp(exam.age, 0, 255));
    // Total and pattern deviation each have a Central 30 form; any other eligible program uses the
    // 24 form.
    if (kind == DeviationMap::Total)
        return c30 ? reference.TotalDeviation30(exam.pointLines, age, exam.program, LeftEye(exam))
                   : reference.TotalDeviation24(exam.pointLines, age, exam.program, LeftEye(exam));
    return c30 ? reference.PatternDeviation30(exam.pointLines, age, exam.program, LeftEye(exam))
               : reference.PatternDeviation24(exam.pointLines, age, exam.program, LeftEye(exam));
}

} // namespace

QImage PaintDeviationMap(const ExamMapInput& exam, DeviationMap kind, bool probability,
                         std::unique_ptr<NormalRefSource> norms) {
    const QStringList deviations = DeviationList(exam, kind, std::move(norms));
    // Deviation maps use the report's fixed size and font, not the exam's size and font size.
    QImage image = WhiteImage(kReportImage);
    TBMapNumerico map;
    map.Setup(deviations, LeftEye(exam), image, 1, Qt::white, Qt::black, kReportFont,
              QStringLiteral("Arial"), exam.strategy, MapChart::GridKindOf(exam.program));
    // The probability map is drawn from the age, the eye text and the program.
    if (probability)
        map.DrawProbability(static_cast<std::uint8_t>(std::clamp(exam.age, 0, 255)), exam.eye,
                            exam.program);
    else
        map.DrawNumeric(true);
    return image;
}

ExamMaps PaintExamMaps(const ExamMapInput& exam, GLOffscreen& target,
                       const std::function<std::unique_ptr<NormalRefSource>()>& norms) {
    ExamMaps maps;
    // The numeric map is added for every exam, Screening included.
    maps.emplace_back(QStringLiteral("numerico.png"), PaintNumericMap(exam));
    if (HasPointsMap(exam))
        maps.emplace_back(QStringLiteral("pontos.png"), PaintPointsMap(exam));
    if (HasOpenGLMaps(exam)) {
        // Each capture renders into the caller's offscreen target at the exam's image size.
        const auto capture = [&](int colourMode, int viewMode) {
            return CaptureProgramMap(target, exam.pointLines, exam.program, exam.eye, colourMode,
                                     viewMode, exam.size);
        };
        maps.emplace_back(QStringLiteral("cinza.png"),
                          capture(TBGLCanvas::kGrey, GLMapScene::kView2D));
        maps.emplace_back(QStringLiteral("colorido.png"),
                          capture(TBGLCanvas::kColour, GLMapScene::kView2D));
        // The relief keeps the map kind shown before it: the colour map.
        maps.emplace_back(QStringLiteral("3d.png"),
                          capture(TBGLCanvas::kColour, GLMapScene::kView3D));
    }
    if (HasDeviationMaps(exam)) {
        // Each map computes its deviations afresh, as the report does.
        const auto map = [&](DeviationMap kind, bool probability) {
            // norms() is called once per map, since each deviation list takes ownership of its
            // source.
            return PaintDeviationMap(exam, kind, probability, norms());
        };
        maps.emplace_back(QStringLiteral("desvio_total.png"), map(DeviationMap::Total, false));
        maps.emplace_back(QStringLiteral("desvio_total_prob.png"), map(DeviationMap::Total, true));
        maps.emplace_back(QStringLiteral("desvio_padrao_prob.png"),
                          map(DeviationMap::Pattern, true));
        maps.emplace_back(QStringLiteral("desvio_padrao.png"), map(DeviationMap::Pattern, false));
    }
    return maps;
}

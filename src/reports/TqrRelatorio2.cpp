/*
 * Builds the statistical report's one-sheet layout and keeps its diagnosis block, which, unlike
 * the printed values, outlasts each print. Description places the header, the values, the two maps
 * with the scale between them, the indices, the deviation and probability maps and the diagnosis,
 * and it computes the scale captions in a loop. The diagnosis text and its shown flag live in
 * members. RestoreFixedContent copies them, together with the header banner, into the layout.
 * TqrReport's SetReportData calls RestoreFixedContent right after clearing, and ShowDiagnostico
 * and ClearDiagnostico call it so that a change shows at once. The constructor calls it too, so a
 * new report already has its banner.
 */
#include "reports/TqrRelatorio2.h"

#include "analysis/Indices.h"

#include <QFont>
#include <QPainter>

using namespace ReportItems;

namespace {

constexpr auto H = ReportBand::Header;
constexpr auto D = ReportBand::Detail;
constexpr auto Small = ReportFont::SmallCaption;
// The numeric map and the current map beside it, in the proportions of the viewer's 480 x 380
// pictures: with the scale between them they fill the width between the margins.
constexpr double kMapWidth = 86.1;
// 86.1 × 380 / 480 = 68.16, rounded to 68.2, which keeps the pictures' 480:380 shape.
constexpr double kMapHeight = 68.2;
// The scale runs from 23.0 to 99.5 (23.0 + 76.5), centre 61.25; the maps run from 27.2 to 95.4,
// centre 61.3.
constexpr double kMapTop = 27.2; // centred on the scale
// The numeric map ends at 86.1 and the right map starts at 196 − 86.1 = 109.9. The scale fills
// 97.9 to 109.8, and the gap to its left holds the band captions.
constexpr double kScaleLeft = 97.9;

} // namespace

// Puts the banner and the current diagnosis state into the layout before any print.
TqrRelatorio2::TqrRelatorio2(TDMVovaveruze& dm) : TqrReport(dm, Description()) {
    RestoreFixedContent();
}

ReportPageLayout TqrRelatorio2::Description() {
    ReportPageLayout page;
    // With 7 mm margins, the 196 mm used below is the A4 width of 210 minus both margins.
    page.margin = 7.0;
    page.headerHeight = 23.8;
    auto& items = page.items;
    items = {
        // Letterhead and patient.
        PictureBox(H, "qrLogoClinica", 0.8, 0.8, 15.9, 15.9),
        PictureBox(H, "qrImagemRelatorio", 170.9, 5.5, 25.1, 7.7),
        Label(H, "Clinica:", 18.5, 1.6, 12.5),
        Value(H, "qrNomeClinica", 31.2, 2.1, 83.3),
        Label(H, "Endereço:", 18.5, 6.3, 18.9),
        Value(H, "qrEnderecoClinica", 37.6, 6.9, 77.0),
        Label(H, "Responsavel:", 18.5, 11.1, 24.4),
        Value(H, "qResponsavel", 43.1, 11.6, 71.4),
        Label(H, "Paciente:", 116.7, 1.6, 17.5),
        Value(H, "qNome", 134.4, 2.1, 61.6),
        Label(H, "Idade:", 116.7, 6.3, 12.2),
        Value(H, "qIdade", 129.1, 6.9, 41.7),
        Label(H, "Data Nascimento:", 116.7, 11.1, 31.3),
        Value(H, "qrlValDataNasc", 148.2, 11.1, 22.6),
        Rule(H, 0.0, 16.9, 196.0, 0.8),
        // The exam.
        Label(H, "Programa:", 1.1, 18.5, 18.8, Small),
        Value(H, "qPrograma", 20.1, 18.5, 18.3),
        Label(H, "Estratégia:", 38.6, 18.5, 17.8, Small),
        Value(H, "qEstrategia", 56.6, 18.5, 28.1),
        Label(H, "Data e Hora:", 84.9, 18.5, 20.7, Small),
        Value(H, "qDataHora", 105.8, 18.5, 32.4),
        Label(H, "Olho:", 138.4, 18.5, 9.8, Small),
        Value(H, "qOlho", 148.4, 18.5, 22.8),
        Label(H, "Acuidade:", 171.4, 18.5, 16.3, Small),
        Value(H, "qAcuidade", 187.9, 18.5, 8.1),
        // Reliability, lens and stimulus.
        Label(D, "Perda de Fixação:", 2.9, 4.8, 26.8, Small),
        Value(D, "qPerdaFixacao", 29.9, 4.8, 29.2),
        Label(D, "Falso Positivo:", 2.9, 9.3, 22.6, Small),
        Value(D, "qfalsoPositivo", 25.7, 9.3, 33.4),
        Label(D, "Falso Negativo:", 2.9, 14.8, 22.6, Small),
        Value(D, "qFalsoNegativo", 25.7, 14.8, 33.4),
        Label(D, "Limiar Foveal:", 2.9, 19.6, 22.6, Small),
        Value(D, "qLimiarFoveal", 25.7, 19.6, 33.4),
        Label(D, "Cor de estimulo:", 59.3, 4.8, 25.4, Small),
        Value(D, "qCorEstimulo", 84.9, 4.8, 33.4),
        Label(D, "Esferico:", 59.3, 9.3, 12.7, Small),
        Value(D, "qEsferico", 72.2, 9.3, 46.1),
        Label(D, "Cilindrico:", 59.3, 14.8, 14.6, Small),
        Value(D, "qCilindrico", 74.1, 14.8, 44.2),
        Label(D, "Eixo:", 59.3, 19.6, 8.5, Small),
        Value(D, "qEixo", 68.0, 19.6, 50.3),
        Label(D, "Total de Pontos:", 118.5, 4.8, 25.5, Small),
        Value(D, "qTotalPontos", 144.2, 4.8, 51.8),
        Label(D, "Duração:", 118.5, 9.3, 14.9, Small),
        Value(D, "qDuracao", 133.6, 9.3, 62.4),
        Label(D, "Tamanho de Estimulo:", 118.5, 14.8, 33.7, Small),
        Value(D, "qTamanhoEstimulo", 152.4, 14.8, 43.6),
        Label(D, "Diametro pupilar:", 118.5, 19.6, 27.6, Small),
        Value(D, "qDiametroPupilar", 146.3, 19.6, 49.7),
        // The maps, the scale between them.
        PictureBox(D, "qrMapNumerico", 0.0, kMapTop, kMapWidth, kMapHeight),
        PictureBox(D, "qLegend", kScaleLeft, 23.0, 11.9, 76.5),
        PictureBox(D, "qMap", 196.0 - kMapWidth, kMapTop, kMapWidth, kMapHeight),
        // The indices stand on the numeric map's white corner, below and left of its points.
        RightCaption(D, "qrlMD", "MD:", 8.8, 77.2, 8.8, Small),
        Value(D, "qMD", 10.1, 77.2, 20.0),
        RightCaption(D, "qrlPSD", "PSD:", 8.8, 82.2, 8.8, Small),
        Value(D, "qPSD", 10.1, 82.2, 20.0),
        RightCaption(D, "qrlSF", "SF:", 8.8, 87.2, 8.8, Small),
        Value(D, "qSF", 10.1, 87.2, 20.0),
        RightCaption(D, "qrlCPSD", "CPSD:", 8.8, 92.0, 8.8, Small),
        Value(D, "qCPSD", 10.1, 92.0, 20.0),
        // Deviations and their probabilities, each caption on its map's white border.
        PictureBox(D, "qrTotalDeviation", 0.0, 101.6, 87.0, 68.8),
        PictureBox(D, "qrPatternDeviation", 87.0, 101.6, 87.0, 68.8),
        Label(D, "Desvio Total", 0.8, 106.1, 30.0, Small),
        Label(D, "Desvio Padrão", 94.5, 106.1, 30.0, Small),
        PictureBox(D, "qrTotalDeviation_stat", 6.1, 170.4, 76.7, 61.6),
        PictureBox(D, "qrPatternDeviation_stat", 88.9, 170.4, 76.7, 61.6),
        PictureBox(D, "qLegend_stat", 84.7, 232.2, 15.1, 20.1),
        // The diagnosis, shown only when the diagnosis editor asks for it; its text keeps left
        // of the probability legend and above the bottom margin.
        Named("QRLabel_diag",
              Label(D, "Diagnóstico", 0.0, 232.2, 30.0, ReportFont::DiagnosisTitle)),
        Value(D, "QRLabel_Diagnostico", 12.7, 237.3, 71.5, ReportFont::DiagnosisText),
    };
    // The ten band captions left of the scale picture, spread over its height.
    for (int i = 0; i < 10; ++i) {
        // Each caption ends 0.1 mm left of the scale and starts 11.6 mm before that, plus its
        // band's indent; for example, band 10 gives left 97.8 − 11.6 + 6.4 = 92.6 and width 5.2.
        const double right = kScaleLeft - 0.1;
        const double left = right - 11.6 + ScaleCaptionIndent(i + 1);
        // The tops run evenly from 24.3 (i = 0) to 95.0 (i = 9), about 7.86 mm apart; the double
        // factor keeps i / 9 from dividing as integers.
        items.push_back(
            Named(QStringLiteral("qColor%1").arg(i + 1),
                  Label(D, ScaleCaptions()[i], left, 24.3 + (95.0 - 24.3) * i / 9, right - left)));
    }
    // One pass sets each item's start state. The indices and both diagnosis items start disabled,
    // and fillIndices and RestoreFixedContent enable them for each print.
    for (ReportItem& item : items) {
        if (IndexCaptions().contains(item.Key()) || IndexValues().contains(item.Key()) ||
            item.Key() == QStringLiteral("QRLabel_diag") ||
            item.Key() == QStringLiteral("QRLabel_Diagnostico"))
            item.enabledAtStart = false;
        if (item.Key() == QStringLiteral("QRLabel_Diagnostico")) {
            item.wordWrap = true;
            // Label gave the item one line's height. It is now 21.8 mm tall, so the wrapped text
            // can run from its top at 237.3 down to 259.1.
            item.box.setHeight(259.1 - 237.3);
        }
    }
    return page;
}

bool TqrRelatorio2::ShowsIndices(const QString& program, const QString& strategy) const {
    // The choice is left to IndicesEligible, where the standard report keeps its own list.
    return IndicesEligible(program, strategy);
}

QString TqrRelatorio2::PupilText(double diameter) const {
    // A whole number; the standard report prints two decimals.
    return ReportFormat::Whole(diameter);
}

// Runs after every ClearPrint and on each diagnosis change. The picture, the text and both enable
// flags all come from static or stored state, so clearing a print never loses them.
void TqrRelatorio2::RestoreFixedContent() {
    SetPicture(QStringLiteral("qrImagemRelatorio"), HeaderPicture());
    SetText(QStringLiteral("QRLabel_Diagnostico"), m_diagnostico);
    SetEnabled(QStringLiteral("QRLabel_diag"), m_diagnosticoShown);
    SetEnabled(QStringLiteral("QRLabel_Diagnostico"), m_diagnosticoShown);
}

// The text is stored first, and that stored copy is what comes back after the next print's
// clearing.
void TqrRelatorio2::ShowDiagnostico(const QString& text) {
    m_diagnostico = text;
    m_diagnosticoShown = true;
    RestoreFixedContent();
}

// Empties the stored text and hides the caption and the text together.
void TqrRelatorio2::ClearDiagnostico() {
    m_diagnostico.clear();
    m_diagnosticoShown = false;
    RestoreFixedContent();
}

bool TqrRelatorio2::DiagnosticoShown() const {
    return m_diagnosticoShown;
}

// Built anew on each call from fixed content, so every call gives an equal picture.
QImage TqrRelatorio2::HeaderPicture() {
    // The report's name as a small banner, drawn at the box's screen size (95 x 29 pixels).
    QImage picture(95, 29, QImage::Format_RGB32);
    // RGB32 has no alpha: the whole picture is filled with the dark blue background before the
    // text is drawn.
    picture.fill(QColor(0, 0, 128));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Análise\nEstatística"));
    return picture;
}

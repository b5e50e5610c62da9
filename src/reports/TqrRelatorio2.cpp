#include "reports/TqrRelatorio2.h"

#include "analysis/Indices.h"

#include <QFont>
#include <QPainter>

using namespace ReportItems;

namespace {

constexpr auto H = ReportBand::Header;
constexpr auto D = ReportBand::Detail;
constexpr auto Small = ReportFont::SmallCaption;

} // namespace

TqrRelatorio2::TqrRelatorio2(TDMVovaveruze& dm) : TqrReport(dm, Description()) {
    RestoreFixedContent();
}

ReportPageLayout TqrRelatorio2::Description() {
    ReportPageLayout page;
    page.margin = 7.0;
    page.headerHeight = 23.8;
    auto& items = page.items;
    items = {
        // Letterhead and patient.
        PictureBox(H, "qrLogoClinica", 0.8, 0.8, 15.9, 15.9),
        PictureBox(H, "qrImagemRelatorio", 173.6, 5.3, 25.1, 7.7),
        Label(H, "Clinica:", 18.5, 1.6, 12.5),
        Value(H, "qrNomeClinica", 31.2, 2.1, 83.3),
        Label(H, "Endereço:", 18.5, 6.3, 18.9),
        Value(H, "qrEnderecoClinica", 37.6, 6.9, 77.0),
        Label(H, "Responsavel:", 18.5, 11.1, 24.4),
        Value(H, "qResponsavel", 43.1, 11.6, 71.4),
        Label(H, "Paciente:", 116.7, 1.6, 17.5),
        Value(H, "qNome", 134.4, 2.1, 61.6),
        Label(H, "Idade:", 116.7, 6.3, 12.2),
        Value(H, "qIdade", 129.1, 6.9, 44.0),
        Label(H, "Data Nascimento:", 116.7, 11.1, 31.3),
        Value(H, "qrlValDataNasc", 148.2, 11.1, 25.0),
        Rule(H, 0.0, 16.9, 214.0, 0.8),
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
        // The maps. The current map is laid before the scale it overlaps, so that the scale
        // stays visible on the map's white border.
        PictureBox(D, "qrMapNumerico", 1.3, 23.0, 100.3, 79.4),
        PictureBox(D, "qMap", 109.0, 23.0, 100.3, 79.4),
        PictureBox(D, "qLegend", 108.0, 22.5, 11.9, 77.0),
        RightCaption(D, "qrlMD", "MD:", 7.4, 77.8, 8.0, Small),
        Value(D, "qMD", 8.7, 77.8, 20.0),
        RightCaption(D, "qrlPSD", "PSD:", 7.4, 82.8, 8.0, Small),
        Value(D, "qPSD", 8.7, 82.8, 20.0),
        RightCaption(D, "qrlSF", "SF:", 7.4, 87.8, 8.0, Small),
        Value(D, "qSF", 8.7, 87.8, 20.0),
        RightCaption(D, "qrlCPSD", "CPSD:", 7.4, 92.6, 8.0, Small),
        Value(D, "qCPSD", 8.7, 92.6, 20.0),
        // Deviations and their probabilities.
        PictureBox(D, "qrTotalDeviation", -0.3, 101.6, 87.0, 68.8),
        PictureBox(D, "qrPatternDeviation", 86.8, 101.6, 87.0, 68.8),
        Label(D, "Desvio Total", 0.8, 106.1, 30.0, Small),
        Label(D, "Desvio Padrão", 94.5, 106.1, 30.0, Small),
        PictureBox(D, "qrTotalDeviation_stat", 6.1, 167.2, 76.7, 61.6),
        PictureBox(D, "qrPatternDeviation_stat", 88.9, 167.2, 76.7, 61.6),
        PictureBox(D, "qLegend_stat", 84.7, 221.5, 15.1, 43.9),
        // The diagnosis, shown only when the diagnosis editor asks for it; its text keeps left
        // of the probability legend.
        Named("QRLabel_diag",
              Label(D, "Diagnóstico", 0.0, 224.4, 30.0, ReportFont::DiagnosisTitle)),
        Value(D, "QRLabel_Diagnostico", 12.7, 228.6, 71.5, ReportFont::DiagnosisText),
    };
    // The ten band captions left of the scale picture, spread over its height.
    for (int i = 0; i < 10; ++i) {
        const double left = 96.3 + ScaleCaptionIndent(i + 1);
        items.push_back(
            Named(QStringLiteral("qColor%1").arg(i + 1),
                  Label(D, ScaleCaptions()[i], left, 24.3 + (95.0 - 24.3) * i / 9, 107.9 - left)));
    }
    for (ReportItem& item : items) {
        if (IndexCaptions().contains(item.Key()) || IndexValues().contains(item.Key()) ||
            item.Key() == QStringLiteral("QRLabel_diag") ||
            item.Key() == QStringLiteral("QRLabel_Diagnostico"))
            item.enabledAtStart = false;
        if (item.Key() == QStringLiteral("QRLabel_Diagnostico")) {
            item.wordWrap = true;
            item.box.setHeight(260.1 - 228.6);
        }
    }
    return page;
}

bool TqrRelatorio2::ShowsIndices(const QString& program, const QString& strategy) const {
    return IndicesEligible(program, strategy);
}

QString TqrRelatorio2::PupilText(double diameter) const {
    return ReportFormat::Whole(diameter);
}

void TqrRelatorio2::RestoreFixedContent() {
    SetPicture(QStringLiteral("qrImagemRelatorio"), HeaderPicture());
    SetText(QStringLiteral("QRLabel_Diagnostico"), m_diagnostico);
    SetEnabled(QStringLiteral("QRLabel_diag"), m_diagnosticoShown);
    SetEnabled(QStringLiteral("QRLabel_Diagnostico"), m_diagnosticoShown);
}

void TqrRelatorio2::ShowDiagnostico(const QString& text) {
    m_diagnostico = text;
    m_diagnosticoShown = true;
    RestoreFixedContent();
}

void TqrRelatorio2::ClearDiagnostico() {
    m_diagnostico.clear();
    m_diagnosticoShown = false;
    RestoreFixedContent();
}

bool TqrRelatorio2::DiagnosticoShown() const {
    return m_diagnosticoShown;
}

QImage TqrRelatorio2::HeaderPicture() {
    // The report's name as a small banner, drawn at the box's screen size (95 x 29 pixels).
    QImage picture(95, 29, QImage::Format_RGB32);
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

/*
 * Builds the standard report's page description as items placed in millimetres, and gives
 * TqrReport this report's choices: when the indices print and how the pupil diameter is written.
 * Description is static and goes to TqrReport's constructor, so every item exists before any
 * print; TqrReport then fills and enables the items by key. Most items come from one list, but the
 * ten scale captions are added afterwards because their places are computed. HideLegend turns the
 * scale off by key. SetReportData clears the print back to each item's start state, so HideLegend
 * only holds for a print when it is called after SetReportData.
 */
#include "reports/TqrRelatorio.h"

using namespace ReportItems;

namespace {

constexpr auto H = ReportBand::Header;
constexpr auto D = ReportBand::Detail;
// The detail band's left-hand values end where the numeric map begins.
constexpr double kValueWidth = 24.0;

} // namespace

// The layout is built once per object by Description and handed on through TqrReport; dm is kept
// for the clinic query of each print.
TqrRelatorio::TqrRelatorio(TDMVovaveruze& dm) : TqrReport(dm, Description()) {}

ReportPageLayout TqrRelatorio::Description() {
    ReportPageLayout page;
    page.margin = 10.0;
    page.headerHeight = 45.2;
    page.footerHeight = 8.5;
    // items refers into page, so the captions appended in the loop below land in the same list the
    // function returns.
    auto& items = page.items;
    items = {
        // Letterhead; the logo ends where the rule below it begins.
        PictureBox(H, "qrLogoClinica", 1.1, -2.9, 26.4, 26.4),
        Label(H, "Clinica:", 29.6, 4.2, 12.5),
        Value(H, "qrNomeClinica", 42.3, 5.0, 147.7),
        Label(H, "Endereço:", 29.6, 8.5, 18.9),
        Value(H, "qrEnderecoClinica", 48.7, 9.3, 141.3),
        Label(H, "Cidade / Estado:", 29.6, 12.7, 29.5),
        Value(H, "qrCidadeEstado", 59.3, 13.5, 130.7),
        Label(H, "Telefone:", 29.6, 16.9, 16.8),
        Value(H, "qrTelefoneClinica", 46.6, 17.7, 143.4),
        Rule(H, 0.0, 23.5, 189.2, 1.9),
        // Patient and exam.
        Label(H, "Paciente:", 4.2, 25.9, 17.6),
        Value(H, "qNome", 22.0, 26.5, 59.8),
        Label(H, "Idade:", 82.0, 25.9, 12.5),
        Value(H, "qIdade", 94.7, 26.5, 48.0),
        Label(H, "Data de Nasc.", 142.9, 25.9, 24.6),
        Value(H, "qDataNascimento", 167.7, 26.5, 22.3),
        Label(H, "Estratégia", 4.2, 32.3, 19.1),
        Value(H, "qEstrategia", 23.5, 32.8, 58.6),
        Label(H, "Programa:", 82.3, 32.3, 18.8),
        Value(H, "qPrograma", 101.3, 32.8, 41.4),
        Label(H, "Acuidade:", 142.9, 32.3, 18.8),
        Value(H, "qAcuidade", 161.9, 32.8, 28.1),
        Label(H, "Responsavel:", 4.2, 38.6, 24.7),
        Value(H, "qResponsavel", 29.1, 39.2, 53.0),
        Label(H, "Data e Hora:", 82.3, 38.6, 22.8),
        Value(H, "qDataHora", 105.3, 39.2, 37.4),
        Label(H, "Olho:", 142.9, 38.6, 10.4),
        Value(H, "qOlho", 153.5, 39.2, 36.5),
        // Maps.
        Rule(D, 0.0, 1.3, 189.2, 1.1),
        // Each map picture's box is taller than the viewer's 480 x 380 picture (100.5 mm) it
        // shows at its screen size, and ends where the next title, or the footer, begins.
        PictureBox(D, "qrMapNumerico", 65.6, 8.0, 123.0, 102.1, ReportItem::Fit::Natural),
        PictureBox(D, "qMap", 67.7, 116.7, 120.9, 106.5, ReportItem::Fit::Natural),
        Label(D, "Mapa Númerico", 113.5, 3.0, 60.0, ReportFont::TitleBlue),
        Value(D, "qrMapType", 114.8, 110.1, 74.0, ReportFont::TitleBlue),
        // Reliability, lens and stimulus.
        Label(D, "Perda de Fixação:", 8.5, 11.1, 32.3),
        Value(D, "qPerdaFixacao", 41.0, 11.1, kValueWidth),
        Label(D, "Falso Positivo:", 14.6, 15.3, 26.2),
        Value(D, "qfalsoPositivo", 41.0, 15.3, kValueWidth),
        Label(D, "Falso Negativo:", 13.0, 19.8, 27.8),
        Value(D, "qFalsoNegativo", 41.0, 19.8, kValueWidth),
        Label(D, "Limiar Foveal:", 15.3, 24.1, 25.5),
        Value(D, "qLimiarFoveal", 41.0, 24.1, kValueWidth),
        Label(D, "Duração:", 23.3, 28.3, 17.5),
        Value(D, "qDuracao", 41.0, 28.3, kValueWidth),
        Label(D, "Esferico:", 23.8, 32.5, 17.0),
        Value(D, "qEsferico", 41.0, 32.5, kValueWidth),
        Label(D, "Cilindrico:", 22.2, 37.0, 18.6),
        Value(D, "qCilindrico", 41.0, 37.0, kValueWidth),
        Label(D, "Eixo:", 31.0, 41.3, 9.8),
        Value(D, "qEixo", 41.0, 41.3, kValueWidth),
        Label(D, "Diametro pupilar:", 9.0, 45.5, 31.8),
        Value(D, "qDiametroPupilar", 41.0, 45.5, kValueWidth),
        Label(D, "Total de Pontos:", 10.6, 49.7, 30.2),
        Value(D, "qTotalPontos", 41.0, 49.7, kValueWidth),
        Label(D, "Cor de estimulo:", 11.1, 54.2, 29.7),
        Value(D, "qCorEstimulo", 41.0, 54.2, kValueWidth),
        Label(D, "Tamanho de Estimulo:", 1.6, 58.5, 39.2),
        Value(D, "qTamanhoEstimulo", 41.0, 58.5, kValueWidth),
        // Indices, printed only where they apply.
        RightCaption(D, "qrlMD", "MD:", 38.9, 72.0, 20.0, ReportFont::Caption),
        Value(D, "qMD", 41.0, 72.0, kValueWidth),
        RightCaption(D, "qrlPSD", "PSD:", 38.9, 77.0, 20.0, ReportFont::Caption),
        Value(D, "qPSD", 41.0, 77.0, kValueWidth),
        RightCaption(D, "qrlSF", "SF:", 38.9, 82.0, 20.0, ReportFont::Caption),
        Value(D, "qSF", 41.0, 82.0, kValueWidth),
        RightCaption(D, "qrlCPSD", "CPSD:", 38.9, 86.8, 20.0, ReportFont::Caption),
        Value(D, "qCPSD", 41.0, 86.8, kValueWidth),
        // The scale of the map.
        Named("qLegendCaption", Label(D, "Legenda", 13.8, 102.9, 30.0, ReportFont::TitleNavy)),
        PictureBox(D, "qLegend", 23.3, 116.4, 13.0, 95.8, ReportItem::Fit::Natural),
    };
    // The band captions, left of the scale picture.
    const double tops[] = {116.4, 124.9, 133.3, 143.9, 152.4, 163.0, 171.4, 182.0, 192.6, 201.1};
    // Each of the ten scale bands gets a caption with its top from tops[i]. The left edge is 12.7
    // plus the band's indent, and the width shrinks by the same amount, so every caption ends at
    // 23.2 mm, just left of the scale picture at 23.3. For example, band 10 has an indent of 6.4,
    // which gives left 19.1 and width 4.1.
    for (int i = 0; i < 10; ++i) {
        const double left = 12.7 + ScaleCaptionIndent(i + 1);
        // Named gives each caption the key qColor1 to qColor10, the keys HideLegend disables;
        // renaming one here means changing HideLegend too.
        items.push_back(Named(QStringLiteral("qColor%1").arg(i + 1),
                              Label(D, ScaleCaptions()[i], left, tops[i], 23.2 - left)));
    }
    // The index captions and values start disabled, and fillIndices enables them for each eligible
    // print. ClearPrint returns them to this state. A listed key that matches no item is skipped.
    for (const QString& key : IndexCaptions() + IndexValues())
        for (ReportItem& item : items)
            if (item.Key() == key)
                item.enabledAtStart = false;
    return page;
}

// Indices print only for the two central programs combined with one of the four strategies. Both
// tests are exact, case-sensitive matches, so "central 30º" or a value with a trailing space
// fails.
bool TqrRelatorio::ShowsIndices(const QString& program, const QString& strategy) const {
    static const QStringList strategies{"Limiar Completo", "step3", "Alisc", "BuscaB"};
    return (program == QStringLiteral("Central 30º") || program == QStringLiteral("Central 24º")) &&
           strategies.contains(strategy);
}

QString TqrRelatorio::PupilText(double diameter) const {
    // Two decimals here; the statistical report writes a whole number.
    return ReportFormat::Fixed2(diameter);
}

// Disables the scale caption, the scale picture and all ten band captions by the keys given in
// Description. A key missing from the layout would make SetEnabled raise VzError.
void TqrRelatorio::HideLegend() {
    SetEnabled(QStringLiteral("qLegendCaption"), false);
    SetEnabled(QStringLiteral("qLegend"), false);
    for (int i = 1; i <= 10; ++i)
        SetEnabled(QStringLiteral("qColor%1").arg(i), false);
}

/*
 * Turns one TReportData into item values for either layout and provides the builders that both
 * Description functions use. SetReportData is the entry point: it clears, restores the subclass's
 * fixed content, stores the data, then fills the detail values, the letterhead and the indices in
 * that order. ShowHeaderData is separate and writes from the stored copy, so for one print it must
 * follow SetReportData. Subclasses choose index eligibility, the pupil format, the birth-date item
 * and how much of the letterhead to print through the pure virtual hooks.
 */
#include "reports/TqrReport.h"

#include "records/BmpImage.h"
#include "records/TBDadosClinica.h"

#include <algorithm>

namespace {

// flutuacao must equal this exactly; any other text, a different case included, makes SF and CPSD
// print "--".
const QString kLigado = QStringLiteral("Ligado");

// A text's box is as tall as a line of the type the sheet prints with (ascent and descent of
// DejaVu Sans Condensed Bold for Tahoma, Nimbus Sans for Arial), rounded up to 0.1 mm: rows of
// the layouts 4.2 mm apart stand clear of each other.
double LineHeight(ReportFont font) {
    switch (font) {
    case ReportFont::Caption:
        return 4.2;
    case ReportFont::DiagnosisTitle:
        return 4.9;
    case ReportFont::TitleBlue:
    case ReportFont::TitleNavy:
        return 5.0;
    default:
        // Every other font, Value included, gets 3.3 mm.
        return 3.3;
    }
}

} // namespace

namespace ReportItems {

ReportItem Label(ReportBand band, const QString& text, double left, double top, double width,
                 ReportFont font) {
    ReportItem item;
    item.kind = ReportItem::Kind::Label;
    item.band = band;
    item.text = text;
    // A text item is always one line tall for its font. A caller that needs more, as the diagnosis
    // text does, resizes the box afterwards.
    item.box = QRectF(left, top, width, LineHeight(font));
    item.font = font;
    return item;
}

ReportItem Value(ReportBand band, const QString& name, double left, double top, double width,
                 ReportFont font) {
    // Built as an empty label and turned into a Value whose key is name.
    ReportItem item = Label(band, QString(), left, top, width, font);
    item.kind = ReportItem::Kind::Value;
    item.name = name;
    return item;
}

ReportItem PictureBox(ReportBand band, const QString& name, double left, double top, double width,
                      double height, ReportItem::Fit fit) {
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.band = band;
    item.name = name;
    item.box = QRectF(left, top, width, height);
    item.fit = fit;
    return item;
}

ReportItem Rule(ReportBand band, double left, double top, double width, double height) {
    ReportItem item;
    item.kind = ReportItem::Kind::Rule;
    item.band = band;
    // A rule has no name or text, so a key is made from its position; for example, Rule(H, 0.0,
    // 23.5, …) gets "rule@0,23.5".
    item.name = QStringLiteral("rule@%1,%2").arg(left).arg(top);
    item.box = QRectF(left, top, width, height);
    return item;
}

ReportItem Named(const QString& name, ReportItem label) {
    label.name = name;
    return label;
}

ReportItem RightCaption(ReportBand band, const QString& name, const QString& text, double right,
                        double top, double width, ReportFont font) {
    // The box is placed so that it ends at right; for example, the standard report's "MD:" box
    // spans 18.9 to 38.9, with its text ending just before the value at 41.0.
    ReportItem item = Label(band, text, right - width, top, width, font);
    item.name = name;
    item.alignRight = true;
    return item;
}

const QStringList& ScaleCaptions() {
    static const QStringList captions{"41-50", "36-40", "31-35", "26-30", "21-25",
                                      "16-20", "11-15", "6-10",  "1-5",   "0"};
    return captions;
}

double ScaleCaptionIndent(int band) {
    // Bands outside 1 to 10 are clamped to the nearest end. Only bands 8, 9 and 10 move right, by
    // 1.6, 3.3 and 6.4 mm.
    static const double indent[] = {0, 0, 0, 0, 0, 0, 0, 1.6, 3.3, 6.4};
    return indent[std::clamp(band, 1, 10) - 1];
}

} // namespace ReportItems

// dm is held by reference, so it must outlive the report.
TqrReport::TqrReport(TDMVovaveruze& dm, ReportPageLayout layout)
    : TqrLayout(std::move(layout)), m_dm(dm) {}

const QStringList& TqrReport::IndexCaptions() {
    static const QStringList captions{"qrlMD", "qrlPSD", "qrlSF", "qrlCPSD"};
    return captions;
}

const QStringList& TqrReport::IndexValues() {
    static const QStringList values{"qMD", "qPSD", "qSF", "qCPSD"};
    return values;
}

void TqrReport::SetReportData(const TReportData& data) {
    // The order matters. ClearPrint wipes fixed content too, so RestoreFixedContent must come
    // after it, and m_data must be set before the fills that read it.
    ClearPrint();
    RestoreFixedContent();
    m_data = data;
    fillDetail();
    fillLetterhead();
    fillIndices();
}

void TqrReport::fillDetail() {
    SetText(QStringLiteral("qLimiarFoveal"), m_data.limiarFoveal);
    SetText(QStringLiteral("qPerdaFixacao"), m_data.perdaFixacao);
    SetText(QStringLiteral("qfalsoPositivo"), m_data.falsoPositivo);
    SetText(QStringLiteral("qFalsoNegativo"), m_data.falsoNegativo);
    SetText(QStringLiteral("qDuracao"), m_data.duracao);
    SetText(QStringLiteral("qTamanhoEstimulo"), m_data.tamanhoEstimulo);
    SetText(QStringLiteral("qCorEstimulo"), m_data.corEstimulo);
    SetText(QStringLiteral("qEsferico"), ReportFormat::Signed(m_data.esferico));
    SetText(QStringLiteral("qCilindrico"), ReportFormat::Signed(m_data.cilindrico));
    SetText(QStringLiteral("qEixo"), ReportFormat::Whole(m_data.eixo));
    SetText(QStringLiteral("qDiametroPupilar"), PupilText(m_data.diametroPupilar));
    SetText(QStringLiteral("qTotalPontos"), QString::number(m_data.totalPontos));
}

void TqrReport::fillLetterhead() {
    // The clinic row is read again on every SetReportData, so a change to the clinic shows on the
    // next print.
    TBDadosClinica clinica(m_dm);
    clinica.SelectDadosClinica();
    SetText(QStringLiteral("qrNomeClinica"), clinica.GetNome());
    SetText(QStringLiteral("qrEnderecoClinica"), clinica.GetEndereco());
    // Only the full letterhead has items for these keys; SetText on them in the statistical layout
    // would raise VzError as unknown keys.
    if (FullLetterhead()) {
        SetText(QStringLiteral("qrCidadeEstado"), clinica.GetCidadeEstado());
        SetText(QStringLiteral("qrTelefoneClinica"), clinica.GetTelefone());
    }
    // An empty logo leaves the picture cleared: no logo of an earlier print.
    const QByteArray logo = clinica.GetLogoStream();
    if (!logo.isEmpty())
        SetPicture(QStringLiteral("qrLogoClinica"), BmpImage::Decode(logo));
}

void TqrReport::fillIndices() {
    // All eight index keys are set on every print, enabled or disabled, so the state never depends
    // on the last print.
    const bool show = ShowsIndices(m_data.programa, m_data.estrategia);
    for (const QString& key : IndexCaptions() + IndexValues())
        SetEnabled(key, show);
    if (!show)
        return;
    // MD and PSD print whenever the block shows; SF and CPSD need fluctuation switched on and
    // otherwise print "--".
    const bool fluctuation = m_data.flutuacao == kLigado;
    const QString none = QStringLiteral("--");
    SetText(QStringLiteral("qMD"), ReportFormat::Fixed2(m_data.md));
    SetText(QStringLiteral("qPSD"), ReportFormat::Fixed2(m_data.psd));
    SetText(QStringLiteral("qSF"), fluctuation ? ReportFormat::Fixed2(m_data.sf) : none);
    SetText(QStringLiteral("qCPSD"), fluctuation ? ReportFormat::Fixed2(m_data.cpsd) : none);
}

// Writes from m_data, so it shows the values of the last SetReportData, or a default TReportData
// before any call. The birth date goes to the item the subclass names.
void TqrReport::ShowHeaderData() {
    SetText(QStringLiteral("qNome"), m_data.nome);
    SetText(QStringLiteral("qIdade"), m_data.idade);
    SetText(QStringLiteral("qDataHora"), m_data.dataHora);
    SetText(QStringLiteral("qResponsavel"), m_data.responsavel);
    SetText(QStringLiteral("qPrograma"), m_data.programa);
    SetText(QStringLiteral("qEstrategia"), m_data.estrategia);
    SetText(BirthDateItem(), m_data.dataNascimento);
    SetText(QStringLiteral("qOlho"), m_data.olho);
    SetText(QStringLiteral("qAcuidade"), m_data.acuidade);
}

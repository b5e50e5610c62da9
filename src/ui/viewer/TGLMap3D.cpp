/*
 * Shows one exam's maps in a dialog. The opener supplies the exam data, the map pictures, an
 * optional editor and actions, and optionally a printer and a capture. On the first showing,
 * OnshowWindow loads the exam's points into a canvas and builds a scene; it then either hands the
 * scene to the 3D panel or disables every map and print control. PaintScreenMaps redraws the
 * opener's pictures at the on-screen size, and falls back to stretching them if the painters fail.
 * done and the destructor both go through FormClose, which frees the scene and canvas in the
 * panel's context; done also clears the statistical report's diagnosis.
 */
#include "ui/viewer/TGLMap3D.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "gl/ExamMapSet.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "gl/TBGLDrawer.h"
#include "records/TBDadosClinica.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/common/THelpViewer.h"
#include "ui/viewer/TOGLPanel.h"
#include "ui/viewer/TReportPrinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <utility>

// The viewer's life: what the opener gives it, the exam it shows when first shown, and its
// closing. Its layout, the map views and the printing are in the files beside this one.

namespace {

const QString kSemDados = QStringLiteral("Não existem dados para processar o mapa!");
const QString kSemEditor =
    QStringLiteral("O editor de diagnóstico e observações ainda não faz parte desta versão "
                   "do programa; o diagnóstico e as observações não podem ser editados aqui.");
// The viewer's help page.
constexpr int kTopicoAjuda = 12;

} // namespace

// The printer and capture owned here are the defaults. SetReportPrinter and SetMapCapture can
// point elsewhere, and passing null returns to these. An empty helpFile means the bundled help
// index.
TGLMap3D::TGLMap3D(ReportLayouts& reports, QWidget* parent, const QString& helpFile)
    : QDialog(parent), m_reports(reports),
      m_helpFile(helpFile.isEmpty() ? AppHome::file(QStringLiteral("help/index.html")) : helpFile),
      m_ownPrinter(std::make_unique<DialogReportPrinter>()),
      m_ownCapture(std::make_unique<ProgramMapCapture>()) {
    m_printer = m_ownPrinter.get();
    m_capture = m_ownCapture.get();
    FormCreate();
}

TGLMap3D::~TGLMap3D() {
    FormClose();
}

// OnshowWindow reads m_data only on the first showing, so these setters must be called before it.
// SetPrograma and SetEstrategia overwrite fields after SetExamData.
void TGLMap3D::SetExamData(const TExamMapData& dados) {
    m_data = dados;
}

void TGLMap3D::SetPrograma(const QString& programa) {
    m_data.programa = programa;
}

void TGLMap3D::SetEstrategia(const QString& estrategia) {
    m_data.estrategia = estrategia;
}

void TGLMap3D::SetMapImages(const QImage& numerico, const QImage& pontos) {
    m_numerico = numerico;
    m_pontos = pontos;
    imgMapaNumerico->setPixmap(QPixmap::fromImage(numerico));
    imgMapaPontos->setPixmap(QPixmap::fromImage(pontos));
    // New pictures may paint where the old ones failed, so the fallback flag is dropped.
    // std::exchange empties m_screenMapSize and passes the old size, so PaintScreenMaps does not
    // stop at "same size": with 400x300 stored, it redraws at 400x300 from the new pictures.
    m_screenMapsFailed = false;
    if (m_screenMapSize.isValid())
        PaintScreenMaps(std::exchange(m_screenMapSize, QSize()));
}

namespace {

// Takes the painters' messages while the screen's maps are drawn again.
class PainterMessages : public MessageService {
public:
    // Every message the painters raise is swallowed as Ok and only marks the redraw as failed.
    Answer show(const QString&, const QString&, Buttons, Icon) override {
        failed = true;
        return Answer::Ok;
    }
    bool failed = false;
};

} // namespace

// The opener's pictures drawn again at the size of the map's place, from the same exam and by
// the same painters: the numbers and tiles stay sharp as the map grows. Whatever failed here
// failed for the opener's pictures too and was reported then.
void TGLMap3D::PaintScreenMaps(QSize size) {
    // The labels are resized on every call, even when nothing is redrawn, so they always fill the
    // map's place.
    for (QLabel* picture : {imgMapaNumerico, imgMapaPontos})
        picture->setGeometry(QRect(QPoint(0, 0), size));
    if (size == m_screenMapSize || size.isEmpty())
        return;
    m_screenMapSize = size;
    const auto stretched = [size](const QImage& image) {
        return QPixmap::fromImage(
            image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };
    // After a failure, the opener's pictures are stretched without keeping proportions. This lasts
    // until SetMapImages is called.
    if (m_screenMapsFailed) {
        if (!m_numerico.isNull())
            imgMapaNumerico->setPixmap(stretched(m_numerico));
        if (!m_pontos.isNull())
            imgMapaPontos->setPixmap(stretched(m_pontos));
        return;
    }
    const ExamMapInput input = MapInputOf(m_data, size);
    PainterMessages messages;
    QImage numerico, pontos;
    {
        // The scope sends messages to PainterMessages only while the two maps are painted. The
        // block ends before the pixmaps are set.
        MessageServiceScope scope(messages);
        try {
            if (!m_numerico.isNull())
                numerico = PaintNumericMap(input);
            if (!m_pontos.isNull())
                pontos = PaintPointsMap(input);
        } catch (const VzError&) {
            messages.failed = true;
        }
    }
    // The failure flag sends the second call to the stretched branch. Clearing the size stops that
    // call from returning early because the size is the same.
    if (messages.failed) {
        m_screenMapsFailed = true;
        m_screenMapSize = QSize();
        PaintScreenMaps(size);
        return;
    }
    if (!numerico.isNull())
        imgMapaNumerico->setPixmap(QPixmap::fromImage(numerico));
    if (!pontos.isNull())
        imgMapaPontos->setPixmap(QPixmap::fromImage(pontos));
}

// An empty editor disables the button, and its tooltip says why.
void TGLMap3D::SetDiagObsEditor(DiagObsEditor editor) {
    m_diagObsEditor = std::move(editor);
    bitbtnDiagObs->setEnabled(bool(m_diagObsEditor));
    bitbtnDiagObs->setToolTip(m_diagObsEditor ? QString() : kSemEditor);
}

void TGLMap3D::SetExamActions(ExamAction exportarDicom, ExamAction progressao) {
    m_exportarDicom = std::move(exportarDicom);
    m_progressao = std::move(progressao);
    bitbtnExportarDicom->setEnabled(bool(m_exportarDicom));
    bitbtnProgressao->setEnabled(bool(m_progressao));
}

void TGLMap3D::SetReportPrinter(TReportPrinter* printer) {
    m_printer = printer ? printer : m_ownPrinter.get();
}

void TGLMap3D::SetMapCapture(ProgramMapCapture* capture) {
    m_capture = capture ? capture : m_ownCapture.get();
}

// The base event runs first. Only on the first showing is the window sized to the screen and the
// exam loaded, under RunGuarded.
void TGLMap3D::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FillScreen(*this);
        RunGuarded([this] { OnshowWindow(); });
    }
}

void TGLMap3D::OnshowWindow() {
    // No diagnosis of another exam reaches this exam's report.
    m_reports.relatorio2.ClearDiagnostico();
    // The canvas receives a pointer to m_memo, so this member copy must outlive the canvas. The
    // scene is built on the canvas and is freed before it in FormClose.
    m_memo = m_data.pontos;
    m_canvas = std::make_unique<TBGLCanvas>();
    m_scene = std::make_unique<GLMapScene>(*m_canvas);
    SetPrint3D(false);
    FillHeader();
    m_viewMode = kViewNumeric;
    ShowPanel();

    QString falha;
    if (m_memo.isEmpty()) {
        falha = kSemDados;
    } else {
        try {
            m_canvas->LoadPoints(&m_memo);
            // Every map the exam can show must find its points.
            if (const TBGLDrawer* drawer = m_scene->DrawerFor(m_data.programa, m_data.olho)) {
                const auto& points = drawer->Layout().points;
                // Compares the largest point number in the drawer's layout with the number of
                // points loaded. A layout reaching 76 over an exam with 54 points disables the
                // maps with "O exame tem 54 pontos".
                if (*std::max_element(points.begin(), points.end()) > m_canvas->PointCount())
                    falha = kSemDados + QStringLiteral("\r\nO exame tem %1 pontos; o programa "
                                                       "%2 tem mais.")
                                            .arg(m_canvas->PointCount())
                                            .arg(m_data.programa);
            }
        } catch (const VzError& e) {
            falha = kSemDados + QStringLiteral("\r\n") + e.message();
        }
    }
    if (!falha.isEmpty()) {
        DisableMaps(falha);
        return;
    }
    m_mapsUsable = true;
    m_scene->BuildGrids();
    OGLPanel1->SetScene(m_scene.get(), m_data.programa, m_data.olho);

    // Eligibility picks the default print choice and decides whether MD, PSD, SF and CPSD appear.
    // SF and CPSD show numbers only when flutuacao is exactly "Ligado"; otherwise they show "--".
    const bool eligible = ExamRules::Eligible(m_data);
    Select(eligible ? PrintChoice::Points : PrintChoice::Grey);
    for (QLabel* l : {lblMD, lblPSD, lblSF, lblCPSD})
        l->setVisible(eligible);
    if (eligible) {
        const bool ligado = m_data.flutuacao == QStringLiteral("Ligado");
        lblMD->setText(QStringLiteral("MD: ") + ReportFormat::Fixed2(m_data.md));
        lblPSD->setText(QStringLiteral("PSD: ") + ReportFormat::Fixed2(m_data.psd));
        lblSF->setText(ligado ? QStringLiteral("SF: ") + ReportFormat::Fixed2(m_data.sf)
                              : QStringLiteral("SF: --"));
        lblCPSD->setText(ligado ? QStringLiteral("CPSD: ") + ReportFormat::Fixed2(m_data.cpsd)
                                : QStringLiteral("CPSD: --"));
    }
    UpdateButtons();
}

void TGLMap3D::FillHeader() {
    lblPaciente->setText(m_data.nomePaciente);
    lblIDade->setText(m_data.idade);
    lblDataHora->setText(m_data.dataHora);
    lblResponsavel->setText(m_data.responsavel);
    lblDataNascimento->setText(m_data.dataNascimento);
    lblLenteEnsaio->setText(m_data.lenteEnsaio);
    lblOlho->setText(m_data.olho);
    lblAcuidade->setText(m_data.acuidade);
    lblValLimiarFoveal->setText(m_data.limiarFoveal);
    lblValPerdaFixacao->setText(m_data.perdaFixacao);
    lblValFalsoPositivo->setText(m_data.falsoPositivo);
    lblValFalsoNegativo->setText(m_data.falsoNegativo);
    lblValTotalPontos->setText(QString::number(m_data.totalPontos));
    lblValDuracao->setText(m_data.duracao);
    // The clinic's logo is read on the first showing. A null logo clears the label; any other logo
    // is fitted into imgLogo, keeping its proportions.
    TBDadosClinica clinica(m_reports.dm);
    clinica.SelectDadosClinica();
    QImage logo;
    try {
        logo = clinica.GetLogo();
    } catch (const VzError&) {
        // A logo that is not a picture is reported when a report is printed.
    }
    imgLogo->setPixmap(logo.isNull()
                           ? QPixmap()
                           : QPixmap::fromImage(logo.scaled(imgLogo->size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)));
}

// The exam's points cannot be drawn: the window shows the exam, and every map and print
// button is disabled.
void TGLMap3D::DisableMaps(const QString& reason) {
    // Cleared first, so m_mapsUsable already reads false. The same reason becomes the tooltip of
    // each disabled control and the error that is shown.
    m_mapsUsable = false;
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnMapNumerico, btnMapPontos, btnEscalaCinza, btnMap2DColorido, btnMap3D, cbWireFrame,
             cbLinear, rbImprimir1, rbImprimir2, rbImprimir3, rbImprimir4,
             bitbtnVisualizarImpressao, bitbtnImprimir}) {
        w->setEnabled(false);
        w->setToolTip(reason);
    }
    for (QLabel* l : {lblMD, lblPSD, lblSF, lblCPSD})
        l->setVisible(false);
    MessageService::error(reason, QStringLiteral("Erro"));
}

void TGLMap3D::bitbtnDiagObsClick() {
    if (m_diagObsEditor)
        m_diagObsEditor(this, m_data.diagnostico, m_data.observacao);
}

// close() on the dialog also ends in done, which clears the diagnosis again and frees the scene.
void TGLMap3D::btnFecharClick() {
    m_reports.relatorio2.ClearDiagnostico();
    close();
}

void TGLMap3D::btnAjudaClick() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}

void TGLMap3D::done(int result) {
    // However the window closes (Fechar, Esc, the window manager), the diagnosis shown on
    // the statistical report goes with it.
    m_reports.relatorio2.ClearDiagnostico();
    FormClose();
    QDialog::done(result);
}

// Detaches the scene from the panel first so it is no longer drawn, makes the panel's context
// current, frees the scene before the canvas it was built on, then releases the context. Returns
// at once when both are already gone, so done and the destructor can both call it.
void TGLMap3D::FormClose() {
    if (!m_scene && !m_canvas)
        return;
    OGLPanel1->SetScene(nullptr, QString(), QString());
    // The NURBS renderer belongs to the panel's context.
    OGLPanel1->makeCurrent();
    m_scene.reset();
    m_canvas.reset();
    OGLPanel1->doneCurrent();
}

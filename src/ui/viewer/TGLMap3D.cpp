#include "ui/viewer/TGLMap3D.h"

#include "analysis/NormSetSelector.h"
#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "gl/ExamMapSet.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "gl/TBGLDrawer.h"
#include "records/TBDadosClinica.h"
#include "records/TBExame.h"
#include "reports/MapScale.h"
#include "reports/StoredExam.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/THelpViewer.h"
#include "ui/progressao/ExportarDicom.h"
#include "ui/progressao/TfrmProgressao.h"
#include "ui/viewer/TOGLPanel.h"
#include "ui/viewer/TReportPrinter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSemDados = QStringLiteral("Não existem dados para processar o mapa!");
const QString kSemEditor =
    QStringLiteral("O editor de diagnóstico e observações ainda não faz parte desta versão "
                   "do programa; o diagnóstico e as observações não podem ser editados aqui.");
// The viewer's help page.
constexpr int kTopicoAjuda = 12;

QLabel* Value(QWidget* parent, const char* name) {
    QLabel* label = NewLabel(parent, name, QString());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* Picture(QWidget* parent, const char* name, QSize size) {
    QLabel* label = NewLabel(parent, name, QString());
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Keeps its place in the layout while hidden, as a hidden control of a fixed form does.
void KeepPlace(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

} // namespace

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

void TGLMap3D::FormCreate() {
    setObjectName(QStringLiteral("TGLMap3D"));
    resize(1440, 874);
    setWindowState(Qt::WindowMaximized);

    // The patient and the exam.
    auto* gbPaciente = new QGroupBox(QStringLiteral("Paciente"), this);
    gbPaciente->setObjectName(QStringLiteral("gbPaciente"));
    auto* cabecalho = new QGridLayout(gbPaciente);
    lblPaciente = Value(this, "lblPaciente");
    lblIDade = Value(this, "lblIDade");
    lblDataHora = Value(this, "lblDataHora");
    lblResponsavel = Value(this, "lblResponsavel");
    lblDataNascimento = Value(this, "lblDataNascimento");
    lblLenteEnsaio = Value(this, "lblLenteEnsaio");
    lblOlho = Value(this, "lblOlho");
    lblAcuidade = Value(this, "lblAcuidade");
    const std::pair<const char*, QLabel*> campos[] = {
        {"Paciente:", lblPaciente},
        {"Idade:", lblIDade},
        {"Data e Hora:", lblDataHora},
        {"Responsável:", lblResponsavel},
        {"Data de Nascimento:", lblDataNascimento},
        {"Lente de Ensaio:", lblLenteEnsaio},
        {"Olho:", lblOlho},
        {"Acuidade:", lblAcuidade},
    };
    for (int i = 0; i < 8; ++i) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(campos[i].first), gbPaciente), i / 4,
                             (i % 4) * 2);
        cabecalho->addWidget(campos[i].second, i / 4, (i % 4) * 2 + 1);
    }
    imgLogo = Picture(this, "imgLogo", QSize(60, 60));
    cabecalho->addWidget(imgLogo, 0, 8, 2, 1);
    for (int c = 1; c < 8; c += 2)
        cabecalho->setColumnStretch(c, 1);

    // The maps.
    auto* gbMapas = new QGroupBox(QStringLiteral("Mapas"), this);
    gbMapas->setObjectName(QStringLiteral("gbMapas"));
    btnMapNumerico = NewButton(this, "btnMapNumerico", QStringLiteral("&Númerico"));
    btnMapPontos = NewButton(this, "btnMapPontos", QStringLiteral("&Pontos"));
    btnEscalaCinza = NewButton(this, "btnEscalaCinza", QStringLiteral("Tons de Cinza"));
    btnMap2DColorido = NewButton(this, "btnMap2DColorido", QStringLiteral(" &Colorido"));
    btnMap3D = NewButton(this, "btnMap3D", QStringLiteral("3D"));
    auto* botoesMapa = new QHBoxLayout;
    for (QPushButton* b :
         {btnMapNumerico, btnMapPontos, btnEscalaCinza, btnMap2DColorido, btnMap3D})
        botoesMapa->addWidget(b);
    OGLPanel1 = new TOGLPanel(this);
    OGLPanel1->setFixedSize(kPanelSize);
    OGLPanel1->onMouseDown = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseDown(e); }); };
    OGLPanel1->onMouseMove = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseMove(e); }); };
    OGLPanel1->onMouseUp = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseUp(e); }); };
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(kPanelSize);
    imgMapaNumerico = Picture(Panel1, "imgMapaNumerico", kPanelSize);
    imgMapaPontos = Picture(Panel1, "imgMapaPontos", kPanelSize);
    auto* lugar = new QGridLayout; // the panel and the pictures share one place
    lugar->addWidget(OGLPanel1, 0, 0);
    lugar->addWidget(Panel1, 0, 0);
    KeepPlace(OGLPanel1);
    KeepPlace(Panel1);
    lblMD = NewLabel(this, "lblMD", QString());
    lblPSD = NewLabel(this, "lblPSD", QString());
    lblSF = NewLabel(this, "lblSF", QString());
    lblCPSD = NewLabel(this, "lblCPSD", QString());
    auto* indices = new QHBoxLayout;
    for (QLabel* l : {lblMD, lblPSD, lblSF, lblCPSD}) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
        KeepPlace(l);
        indices->addWidget(l);
    }
    auto* mapas = new QVBoxLayout(gbMapas);
    mapas->addLayout(botoesMapa);
    mapas->addLayout(lugar);
    mapas->addLayout(indices);
    mapas->addStretch();

    // The scale.
    gbLegenda = new QGroupBox(QStringLiteral("Legenda"), this);
    gbLegenda->setObjectName(QStringLiteral("gbLegenda"));
    KeepPlace(gbLegenda);
    imgEscala = Picture(gbLegenda, "imgEscala", MapScale::kSize);
    auto* legenda = new QGridLayout(gbLegenda);
    const QStringList faixas{"41-50", "36-40", "31-35", "26-30", "21-25",
                             "16-20", "11-15", "6-10",  "1-5",   "0"};
    for (int i = 0; i < faixas.size(); ++i) {
        QLabel* faixa = NewLabel(gbLegenda, "", faixas[i]);
        faixa->setObjectName(QStringLiteral("lblEscala%1").arg(i + 1));
        faixa->setFixedHeight(MapScale::kSize.height() / MapScale::kBands);
        faixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        legenda->addWidget(faixa, i, 0);
    }
    legenda->addWidget(imgEscala, 0, 1, faixas.size(), 1);
    legenda->setVerticalSpacing(0);

    // Map options, exam values, printing.
    auto* gbOpcoes = new QGroupBox(QStringLiteral("Opções de mapa "), this);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    cbWireFrame = Check(this, "cbWireFrame", QStringLiteral("Wire Frame"));
    cbLinear = Check(this, "cbLinear", QStringLiteral("Linear (Interpolação)"));
    auto* opcoes = new QVBoxLayout(gbOpcoes);
    // At their own width: the box answers a click on its text only.
    opcoes->addWidget(cbWireFrame, 0, Qt::AlignLeft);
    opcoes->addWidget(cbLinear, 0, Qt::AlignLeft);

    auto* gbInformacoes = new QGroupBox(QStringLiteral("Informações do Exame"), this);
    gbInformacoes->setObjectName(QStringLiteral("gbInformacoes"));
    lblValLimiarFoveal = Value(this, "lblValLimiarFoveal");
    lblValPerdaFixacao = Value(this, "lblValPerdaFixacao");
    lblValFalsoPositivo = Value(this, "lblValFalsoPositivo");
    lblValFalsoNegativo = Value(this, "lblValFalsoNegativo");
    lblValTotalPontos = Value(this, "lblValTotalPontos");
    lblValDuracao = Value(this, "lblValDuracao");
    auto* informacoes = new QGridLayout(gbInformacoes);
    const std::pair<const char*, QLabel*> valores[] = {
        {"Limiar Foveal:", lblValLimiarFoveal},   {"Perda de Fixação:", lblValPerdaFixacao},
        {"Falso Positivo:", lblValFalsoPositivo}, {"Falso Negativo:", lblValFalsoNegativo},
        {"Total de Pontos:", lblValTotalPontos},  {"Duração:", lblValDuracao},
    };
    for (int i = 0; i < 6; ++i) {
        informacoes->addWidget(new QLabel(QString::fromUtf8(valores[i].first), gbInformacoes), i,
                               0);
        informacoes->addWidget(valores[i].second, i, 1);
    }

    auto* gbImpressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    gbImpressao->setObjectName(QStringLiteral("gbImpressao"));
    rbImprimir1 = Radio(this, "rbImprimir1", QStringLiteral("Numérico && Tons de Cinza (2D)"));
    rbImprimir2 = Radio(this, "rbImprimir2", QStringLiteral("Numérico && Colorido (2D)"));
    rbImprimir3 = Radio(this, "rbImprimir3", QStringLiteral("Numérico && 3D"));
    rbImprimir4 = Radio(this, "rbImprimir4", QStringLiteral("Numérico && Pontos"));
    bitbtnVisualizarImpressao =
        NewButton(this, "bitbtnVisualizarImpressao", QStringLiteral("&Visualizar Impressão"));
    bitbtnImprimir = NewButton(this, "bitbtnImprimir", QStringLiteral("&Imprimir"));
    auto* impressao = new QVBoxLayout(gbImpressao);
    for (QRadioButton* r : {rbImprimir1, rbImprimir2, rbImprimir3, rbImprimir4})
        impressao->addWidget(r, 0, Qt::AlignLeft);
    auto* botoesImpressao = new QHBoxLayout;
    botoesImpressao->addWidget(bitbtnVisualizarImpressao);
    botoesImpressao->addWidget(bitbtnImprimir);
    impressao->addLayout(botoesImpressao);

    auto* gbDiagnostico = new QGroupBox(QStringLiteral("Diagnóstico/Obs"), this);
    gbDiagnostico->setObjectName(QStringLiteral("gbDiagnostico"));
    bitbtnDiagObs = NewButton(this, "bitbtnDiagObs", QStringLiteral("&Diagnóstico/Obs"));
    (new QVBoxLayout(gbDiagnostico))->addWidget(bitbtnDiagObs);
    bitbtnExportarDicom = NewButton(this, "bitbtnExportarDicom", QStringLiteral("Exportar DICOM"));
    bitbtnProgressao = NewButton(this, "bitbtnProgressao", QStringLiteral("Pro&gressão"));
    gbDiagnostico->layout()->addWidget(bitbtnExportarDicom);
    gbDiagnostico->layout()->addWidget(bitbtnProgressao);

    btnAjuda = NewButton(this, "btnAjuda", QStringLiteral("A&juda"));
    btnFechar = NewButton(this, "btnFechar", QStringLiteral("&Fechar"));

    auto* direita = new QVBoxLayout;
    direita->addWidget(gbOpcoes);
    direita->addWidget(gbInformacoes);
    direita->addWidget(gbImpressao);
    direita->addWidget(gbDiagnostico);
    direita->addStretch();
    direita->addLayout(ButtonRow({btnAjuda}, {btnFechar}));

    auto* centro = new QHBoxLayout;
    centro->addStretch();
    centro->addWidget(gbMapas);
    centro->addWidget(gbLegenda, 0, Qt::AlignTop);
    centro->addLayout(direita);
    centro->addStretch();
    auto* tela = new QVBoxLayout(this);
    tela->addWidget(gbPaciente);
    tela->addLayout(centro, 1);

    OnClick(btnMapNumerico, this, &TGLMap3D::btnMapNumericoClick);
    OnClick(btnMapPontos, this, &TGLMap3D::btnMapPontosClick);
    OnClick(btnEscalaCinza, this, &TGLMap3D::btnEscalaCinzaClick);
    OnClick(btnMap2DColorido, this, &TGLMap3D::btnMap2DColoridoClick);
    OnClick(btnMap3D, this, &TGLMap3D::btnMap3DClick);
    OnClick(cbWireFrame, this, &TGLMap3D::cbWireFrameClick);
    OnClick(cbLinear, this, &TGLMap3D::cbLinearClick);
    OnClick(bitbtnVisualizarImpressao, this, &TGLMap3D::bitbtnVisualizarImpressaoClick);
    OnClick(bitbtnImprimir, this, &TGLMap3D::bitbtnImprimirClick);
    OnClick(bitbtnDiagObs, this, &TGLMap3D::bitbtnDiagObsClick);
    OnClick(btnFechar, this, &TGLMap3D::btnFecharClick);
    for (auto [button, action] : {std::pair{bitbtnExportarDicom, &m_exportarDicom},
                                  std::pair{bitbtnProgressao, &m_progressao}})
        connect(button, &QPushButton::clicked, this, [this, action] {
            RunGuarded([this, action] {
                if (*action)
                    (*action)(this);
            });
        });
    OnClick(btnAjuda, this, &TGLMap3D::btnAjudaClick);

    // Until the exam is shown: the numeric map, no map options, no 3-D print.
    RunGuarded([this] { DrawLegend(); });
    SetMapOptions(false);
    SetDiagObsEditor({});
    SetExamActions({}, {});
    ShowPanel();
}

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
}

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

void TGLMap3D::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { OnshowWindow(); });
    }
}

void TGLMap3D::OnshowWindow() {
    // No diagnosis of another exam reaches this exam's report.
    m_reports.relatorio2.ClearDiagnostico();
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

void TGLMap3D::InitializeAll() {
    if (m_scene)
        m_scene->ResetCamera();
}

void TGLMap3D::Repaint() {
    OGLPanel1->update();
}

void TGLMap3D::btnMapNumericoClick() {
    ShowNumeric();
    SelectPrintOption(QStringLiteral("btnMapNumerico"));
}

void TGLMap3D::btnMapPontosClick() {
    ShowPoints();
    SelectPrintOption(QStringLiteral("btnMapPontos"));
}

void TGLMap3D::btnEscalaCinzaClick() {
    ShowGrey();
    SelectPrintOption(QStringLiteral("btnEscalaCinza"));
}

void TGLMap3D::btnMap2DColoridoClick() {
    ShowColour();
    SelectPrintOption(QStringLiteral("btnMap2DColorido"));
}

void TGLMap3D::btnMap3DClick() {
    Show3D();
    SelectPrintOption(QStringLiteral("btnMap3D"));
}

void TGLMap3D::ShowNumeric() {
    SetPrint3D(false);
    m_viewMode = kViewNumeric;
    m_mapKind = kNumeric;
    ShowPanel();
    DrawLegend();
    SetMapOptions(false);
    UpdateButtons();
}

void TGLMap3D::ShowPoints() {
    SetPrint3D(false);
    m_viewMode = kViewPoints;
    m_mapKind = kPoints;
    ShowPanel();
    DrawLegend();
    SetMapOptions(false);
    UpdateButtons();
}

void TGLMap3D::ShowGrey() {
    SetPrint3D(false);
    SetMapOptions(false);
    m_scene->SetDisplayMode(GLMapScene::kView2D);
    m_mapKind = kGrey;
    m_canvas->SetColourMode(kGrey);
    DrawLegend();
    InitializeAll();
    m_viewMode = kView2D;
    m_scene->viewMode = kView2D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::ShowColour() {
    SetPrint3D(false);
    SetMapOptions(false);
    m_scene->SetDisplayMode(GLMapScene::kView2D);
    m_mapKind = kColour;
    m_canvas->SetColourMode(kColour);
    DrawLegend();
    m_viewMode = kView2D;
    m_scene->viewMode = kView2D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::Show3D() {
    // The relief keeps the surface of the map shown before it, grey or colour.
    SetPrint3D(true);
    SetMapOptions(true);
    m_scene->SetDisplayMode(GLMapScene::kView3D);
    InitializeAll();
    m_viewMode = kView3D;
    m_scene->viewMode = kView3D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::ShowPanel() {
    const bool gl = m_viewMode == kView2D || m_viewMode == kView3D;
    OGLPanel1->setVisible(gl);
    Panel1->setVisible(!gl);
    imgMapaNumerico->setVisible(m_viewMode == kViewNumeric);
    imgMapaPontos->setVisible(m_viewMode == kViewPoints);
}

void TGLMap3D::DrawLegend() {
    imgEscala->setPixmap(QPixmap::fromImage(MapScale::Draw(m_mapKind)));
    gbLegenda->setVisible(m_mapKind != kNumeric);
}

// Unchecking a box also turns its option off in the scene: the relief never draws with an
// option the box does not show.
void TGLMap3D::SetMapOptions(bool enabled) {
    cbWireFrame->setEnabled(enabled);
    cbLinear->setEnabled(enabled);
    if (!enabled) {
        cbWireFrame->setChecked(false);
        cbLinear->setChecked(false);
        if (m_scene) {
            m_scene->wireFrame = false;
            m_scene->SetLinear(false);
        }
    }
}

void TGLMap3D::SetPrint3D(bool enabled) {
    rbImprimir3->setEnabled(enabled);
}

void TGLMap3D::cbWireFrameClick() {
    InitializeAll();
    m_scene->wireFrame = cbWireFrame->isChecked();
    Repaint();
}

void TGLMap3D::cbLinearClick() {
    InitializeAll();
    m_scene->SetLinear(cbLinear->isChecked());
    Repaint();
}

void TGLMap3D::UpdateButtons() {
    if (!m_mapsUsable)
        return;
    const bool numeric = m_mapKind == kNumeric, grey = m_mapKind == kGrey,
               colour = m_mapKind == kColour, points = m_mapKind == kPoints;
    btnMapNumerico->setEnabled(!numeric);
    btnMapPontos->setEnabled(!points);
    btnEscalaCinza->setEnabled(!grey);
    btnMap2DColorido->setEnabled(!colour);
    btnMap3D->setEnabled(grey || colour);

    const bool screening = ExamRules::IsScreening(m_data);
    const bool pointsMap = ExamRules::HasPointsMap(m_data);
    if (screening)
        btnMap3D->setEnabled(false);
    if (!pointsMap)
        btnMapPontos->setEnabled(false);
    rbImprimir4->setEnabled(pointsMap && !screening);
    // A program without an OpenGL map (a personal program) has nothing to show in 2-D or 3-D.
    if (screening || !ExamRules::HasOpenGLMap(m_data)) {
        btnEscalaCinza->setEnabled(false);
        btnMap2DColorido->setEnabled(false);
        btnMap3D->setEnabled(false);
    }
    if (screening)
        btnMapPontos->setEnabled(false);
}

void TGLMap3D::SelectPrintOption(const QString& button) {
    if (button == QStringLiteral("btnMapNumerico"))
        Select(btnMapPontos->isEnabled() ? PrintChoice::Points : PrintChoice::Grey);
    else if (button == QStringLiteral("btnEscalaCinza"))
        Select(PrintChoice::Grey);
    else if (button == QStringLiteral("btnMap2DColorido"))
        Select(PrintChoice::Colour);
    else if (button == QStringLiteral("btnMap3D"))
        Select(PrintChoice::Relief);
    else
        Select(PrintChoice::Points);
}

void TGLMap3D::Select(PrintChoice choice) {
    QRadioButton* buttons[] = {rbImprimir1, rbImprimir2, rbImprimir3, rbImprimir4};
    buttons[int(choice) - 1]->setChecked(true);
}

PrintChoice TGLMap3D::SelectedChoice() const {
    if (rbImprimir2->isChecked())
        return PrintChoice::Colour;
    if (rbImprimir3->isChecked())
        return PrintChoice::Relief;
    if (rbImprimir4->isChecked())
        return PrintChoice::Points;
    return PrintChoice::Grey;
}

void TGLMap3D::OnMouseDown(QMouseEvent* event) {
    if (m_viewMode != kView3D || !m_scene)
        return;
    const QPoint p = event->position().toPoint();
    m_scene->MouseDown(event->button() == Qt::LeftButton, p.x(), p.y());
}

void TGLMap3D::OnMouseMove(QMouseEvent* event) {
    if (m_viewMode != kView3D || !m_scene || m_scene->dragMode == GLMapScene::kNoDrag)
        return;
    const QPoint p = event->position().toPoint();
    m_scene->MouseMove(p.x(), p.y());
    Repaint();
}

void TGLMap3D::OnMouseUp(QMouseEvent* event) {
    if (m_viewMode != kView3D || !m_scene)
        return;
    m_scene->MouseUp(event->button() == Qt::LeftButton);
}

void TGLMap3D::bitbtnVisualizarImpressaoClick() {
    // The screen first shows what the chosen report carries.
    switch (m_viewMode) {
    case kView2D:
        if (rbImprimir1->isChecked())
            ShowGrey();
        else
            ShowColour();
        break;
    case kView3D:
        Select(PrintChoice::Relief);
        Show3D();
        break;
    case kViewNumeric:
        Select(btnMapPontos->isEnabled() ? PrintChoice::Points : PrintChoice::Grey);
        ShowNumeric();
        break;
    case kViewPoints:
        Select(PrintChoice::Points);
        ShowPoints();
        break;
    }
    PrintSelected(true);
}

void TGLMap3D::bitbtnImprimirClick() {
    PrintSelected(false);
}

void TGLMap3D::PrintSelected(bool preview) {
    const PrintChoice choice = SelectedChoice();
    // An exam whose report has no map (Screening) keeps its numeric map on screen.
    if (PrintsMap(m_data, choice)) {
        if (choice == PrintChoice::Grey)
            ShowGrey();
        else if (choice == PrintChoice::Colour)
            ShowColour();
    }
    PrintMaps(choice, preview);
}

void TGLMap3D::PrintMaps(PrintChoice choice, bool preview) {
    ReportMap map;
    map.choice = choice;
    map.reliefColourMode = m_mapKind == kGrey ? kGrey : kColour;
    // A capture that fails stops the print here: no picture of an earlier print goes out.
    if (PrintsMap(m_data, choice))
        map.picture = CaptureMap(choice);
    const TqrReport& layout = ComposeExamReport(m_reports, m_data, m_numerico, map);
    if (preview)
        m_printer->Preview(layout, this);
    else
        m_printer->Print(layout, this);
}

// The map of the report, drawn for the chosen print and never copied from the screen: a panel
// covered by another window, or showing another map, prints the right picture all the same.
QImage TGLMap3D::CaptureMap(PrintChoice choice) {
    if (choice == PrintChoice::Points) {
        if (m_pontos.isNull())
            throw VzError(QStringLiteral("O mapa de pontos do exame não foi desenhado"));
        return m_pontos;
    }
    GLMapView view;
    view.colourMode = choice == PrintChoice::Grey     ? kGrey
                      : choice == PrintChoice::Colour ? kColour
                      : m_mapKind == kGrey            ? kGrey
                                                      : kColour;
    view.viewMode = choice == PrintChoice::Relief ? GLMapScene::kView3D : GLMapScene::kView2D;
    view.wireFrame = choice == PrintChoice::Relief && cbWireFrame->isChecked();
    view.linear = choice == PrintChoice::Relief && cbLinear->isChecked();
    return m_capture->Capture(m_memo, m_data.programa, m_data.olho, view, kPanelSize);
}

void TGLMap3D::bitbtnDiagObsClick() {
    if (m_diagObsEditor)
        m_diagObsEditor(this, m_data.diagnostico, m_data.observacao);
}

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

void SetExamMapImages(TGLMap3D& viewer, const TExamMapData& data) {
    ExamMapInput input;
    input.pointLines = data.pontos;
    input.program = data.programa;
    input.strategy = data.estrategia;
    input.eye = data.olho;
    input.stimulusSize = data.tamanhoEstimulo;
    input.age = data.IdadeAnos();
    input.size = TGLMap3D::kPanelSize;
    QImage numerico, pontos;
    if (!input.pointLines.isEmpty()) {
        numerico = PaintNumericMap(input);
        if (ExamRules::HasPointsMap(data) && !ExamRules::IsScreening(data)) {
            // A list the points map refuses leaves no picture: the viewer then keeps the map
            // and its print from the operator, and says why when it opens.
            try {
                pontos = PaintPointsMap(input);
            } catch (const VzError& e) {
                MessageService::error(QStringLiteral("Problemas ao gerar o mapa de pontos!\r\n") +
                                          e.message(),
                                      QStringLiteral("Erro"));
            }
        }
    }
    viewer.SetMapImages(numerico, pontos);
}

void LoadStoredExam(TGLMap3D& viewer, TDMVovaveruze& dm, TBExame& exame) {
    const StoredExamView stored = ReadStoredExam(dm, exame);
    // The deviation maps of the prints use the exam's normative set.
    NormSetSelector::set(stored.normSet);
    viewer.SetExamData(stored.data);
    viewer.SetPrograma(stored.data.programa);
    viewer.SetEstrategia(stored.data.estrategia);
    viewer.setWindowTitle(stored.data.programa + QStringLiteral(" - ") + stored.data.estrategia);

    SetExamMapImages(viewer, stored.data);

    const int idExame = exame.GetID();
    const int idPaciente = exame.GetIDPaciente();
    const TExamMapData& d = stored.data;
    viewer.SetExamActions([&dm, idExame](QWidget* parent) { ExportarDicom(parent, dm, idExame); },
                          [&dm, idPaciente, d](QWidget* parent) {
                              AbrirProgressao(parent, dm, idPaciente, d.nomePaciente, d.olho,
                                              d.programa);
                          });
}

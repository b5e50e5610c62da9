/*
 * Builds the viewer window's controls once, when the window is made: the patient and exam header,
 * the map buttons, the map's place, the legend, the map options, the exam values, the print
 * choices, the diagnosis and exam action buttons, and help and close. LugarDoMapa holds the OpenGL
 * panel and the picture panel in one rectangle, with the indices row under it. On each resize it
 * reports the map's size through aoMudar, which FormCreate points at PaintScreenMaps. Clicks are
 * routed to the window's handlers, and the last steps set the state the window has before an exam
 * is shown.
 */
#include "ui/viewer/TGLMap3D.h"

#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "reports/MapScale.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/viewer/TOGLPanel.h"
#include "ui/viewer/TReportPrinter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

// The window's controls, made and laid out once with the window.

namespace {

// A value shown beside its caption: bold, selectable with the mouse, and empty until the exam
// fills it.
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

// A picture of fixed size drawn from the top-left corner; used for the 60 x 60 logo and for the
// scale at MapScale::kSize.
QLabel* Picture(QWidget* parent, const char* name, QSize size) {
    QLabel* label = NewLabel(parent, name, QString());
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A picture drawn at the size of its place.
QLabel* PlacePicture(QWidget* parent, const char* name) {
    // No fixed size is set here: LugarDoMapa sizes its parent panel, and the pictures are placed
    // as they are drawn.
    QLabel* label = NewLabel(parent, name, QString());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Keeps its place in the layout while hidden, as a hidden control of a fixed form does.
void KeepPlace(QWidget* w) {
    // Without this a hidden index label or the hidden legend would give its room to its
    // neighbours, and the layout would shift each time it is shown again.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The place of the map: as much of the room it is given as keeps the panel's proportions
// (the OpenGL maps are scaled to the panel's width), centred at the top, and the row of the
// indices right under it; at least the panel's designed size. The OpenGL panel and the
// pictures share the map's part, and whoever draws the painted maps is told its size.
class LugarDoMapa : public QWidget {
public:
    explicit LugarDoMapa(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pnlLugarMapa"));
        // Expanding, so the place takes all the room the map group box gives it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The map's children, then the row under it.
    void Ocupar(std::initializer_list<QWidget*> mapa, QWidget* abaixo) {
        // Must run after the row under the map has its children, because the minimum size reads
        // that row's size hint.
        m_mapa.assign(mapa);
        m_abaixo = abaixo;
        setMinimumSize(sizeHint());
    }
    // The panel's designed size, with the row's height and the gap added below it.
    QSize sizeHint() const override { return TGLMap3D::kPanelSize + QSize(0, alturaAbaixo()); }
    std::function<void(QSize)> aoMudar;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int abaixo = alturaAbaixo();
        // For example, a room twice the panel's width and as tall as the panel plus the row leaves
        // a map area of twice the panel's width by the panel's height. Keeping the aspect ratio
        // scales that to exactly the panel's size, and the map's left edge falls at half the
        // panel's width.
        const QSize mapa =
            TGLMap3D::kPanelSize.scaled(size() - QSize(0, abaixo), Qt::KeepAspectRatio);
        const QRect parte(QPoint((width() - mapa.width()) / 2, 0), mapa);
        // Every child in the map's list gets the same rectangle, so the OpenGL panel and the
        // picture panel lie on top of each other.
        for (QWidget* w : m_mapa)
            w->setGeometry(parte);
        if (m_abaixo)
            m_abaixo->setGeometry(parte.left(), parte.bottom() + 1 + kFolga, parte.width(),
                                  abaixo - kFolga);
        if (aoMudar)
            aoMudar(mapa);
    }

private:
    static constexpr int kFolga = 4;
    // With no row under the map, the map takes the whole height.
    int alturaAbaixo() const { return m_abaixo ? m_abaixo->sizeHint().height() + kFolga : 0; }

    std::vector<QWidget*> m_mapa;
    QWidget* m_abaixo = nullptr;
};

} // namespace

// Builds and lays out every control and connects the clicks. The pointers it sets are used by all
// the other handlers, so it must run before any of them.
void TGLMap3D::FormCreate() {
    // Sized from its screen when shown.
    setObjectName(QStringLiteral("TGLMap3D"));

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
    // Eight fields in two rows of four, each caption in an even column and its value in the next
    // one. For example, i = 5 ("Lente de Ensaio:") lands in row 1, with its caption in column 2
    // and its value in column 3.
    for (int i = 0; i < 8; ++i) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(campos[i].first), gbPaciente), i / 4,
                             (i % 4) * 2);
        cabecalho->addWidget(campos[i].second, i / 4, (i % 4) * 2 + 1);
    }
    imgLogo = Picture(this, "imgLogo", QSize(60, 60));
    // The logo spans both rows in column 8, after the four pairs.
    cabecalho->addWidget(imgLogo, 0, 8, 2, 1);
    // Only the value columns 1, 3, 5 and 7 stretch, so the captions keep their width and the extra
    // width goes to the values.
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
    auto* lugar = new LugarDoMapa(this);
    // The callback gets the size the map part was given, so the numeric and points pictures are
    // drawn again on each resize.
    lugar->aoMudar = [this](QSize tamanho) { RunGuarded([&] { PaintScreenMaps(tamanho); }); };
    // The OpenGL panel and Panel1 are both children of the map's place. It positions them directly
    // rather than through a layout.
    OGLPanel1 = new TOGLPanel(lugar);
    OGLPanel1->onMouseDown = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseDown(e); }); };
    OGLPanel1->onMouseMove = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseMove(e); }); };
    OGLPanel1->onMouseUp = [this](QMouseEvent* e) { RunGuarded([&] { OnMouseUp(e); }); };
    Panel1 = new QWidget(lugar);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The two pictures share the panel; they are placed as they are drawn, shown or not.
    imgMapaNumerico = PlacePicture(Panel1, "imgMapaNumerico");
    imgMapaPontos = PlacePicture(Panel1, "imgMapaPontos");
    lblMD = NewLabel(this, "lblMD", QString());
    lblPSD = NewLabel(this, "lblPSD", QString());
    lblSF = NewLabel(this, "lblSF", QString());
    lblCPSD = NewLabel(this, "lblCPSD", QString());
    // The indices row is also a direct child of the map's place, which puts it under the map
    // rectangle.
    auto* pnlIndices = new QWidget(lugar);
    pnlIndices->setObjectName(QStringLiteral("pnlIndices"));
    auto* indices = new QHBoxLayout(pnlIndices);
    indices->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : {lblMD, lblPSD, lblSF, lblCPSD}) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
        // Each index label keeps its place when hidden, so the others in the row do not move.
        KeepPlace(l);
        indices->addWidget(l);
    }
    // Called once the four labels are in the row's layout, so the row's size hint, and with it the
    // place's minimum size, counts them.
    lugar->Ocupar({OGLPanel1, Panel1}, pnlIndices);
    auto* mapas = new QVBoxLayout(gbMapas);
    mapas->addLayout(botoesMapa);
    mapas->addWidget(lugar, 1);

    // The scale.
    gbLegenda = new QGroupBox(QStringLiteral("Legenda"), this);
    gbLegenda->setObjectName(QStringLiteral("gbLegenda"));
    KeepPlace(gbLegenda);
    imgEscala = Picture(gbLegenda, "imgEscala", MapScale::kSize);
    auto* legenda = new QGridLayout(gbLegenda);
    // Ten bands listed from the top of the scale down, highest first, ending with 0.
    const QStringList faixas{"41-50", "36-40", "31-35", "26-30", "21-25",
                             "16-20", "11-15", "6-10",  "1-5",   "0"};
    for (int i = 0; i < faixas.size(); ++i) {
        QLabel* faixa = NewLabel(gbLegenda, "", faixas[i]);
        faixa->setObjectName(QStringLiteral("lblEscala%1").arg(i + 1));
        // Each label is one band's share of the scale's height, so the labels line up with the
        // picture's bands when there are MapScale::kBands of them.
        faixa->setFixedHeight(MapScale::kSize.height() / MapScale::kBands);
        faixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        legenda->addWidget(faixa, i, 0);
    }
    // The scale picture spans all the band rows in the column beside the labels.
    legenda->addWidget(imgEscala, 0, 1, faixas.size(), 1);
    // With no spacing, the label heights add up to the picture's height and do not drift down the
    // scale.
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
    // In Qt button text "&&" shows a single ampersand, while a single "&" marks the shortcut
    // letter.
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

    // The maps take the room the legend and the right column leave.
    auto* centro = new QHBoxLayout;
    // Only the maps' group stretches. The legend sits at its own height at the top, and the right
    // column keeps its width.
    centro->addWidget(gbMapas, 1);
    centro->addWidget(gbLegenda, 0, Qt::AlignTop);
    centro->addLayout(direita);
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
    // The lambda holds a pointer to the stored action, not a copy, so it calls whatever
    // SetExamActions set last. An empty action makes the click do nothing.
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

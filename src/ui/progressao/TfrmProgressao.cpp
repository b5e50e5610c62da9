#include "ui/progressao/TfrmProgressao.h"

#include "records/ProgressionReader.h"
#include "records/TDNormalRef.h"
#include "ui/common/FileChooser.h"
#include "ui/common/Guarded.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kPixelsPerMm = 3.2;
const QStringList kProgramas = {QStringLiteral("Central 30º"), QStringLiteral("Central 24º")};
const QStringList kOlhos = {QStringLiteral("Olho Direito"), QStringLiteral("Olho Esquerdo")};
} // namespace

TfrmProgressao::TfrmProgressao(TDMVovaveruze& dm, int idPaciente, const QString& nome,
                               const QString& olho, const QString& programa, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idPaciente(idPaciente) {
    setObjectName(QStringLiteral("TfrmProgressao"));
    setWindowTitle(QStringLiteral("Progressão - ") + nome);
    m_cabecalho.nome = nome;

    cbOlho = new QComboBox(this);
    cbOlho->setObjectName(QStringLiteral("cbOlho"));
    cbOlho->addItems(kOlhos);
    cbOlho->setCurrentIndex(std::max<int>(0, int(kOlhos.indexOf(olho))));
    cbPrograma = new QComboBox(this);
    cbPrograma->setObjectName(QStringLiteral("cbPrograma"));
    cbPrograma->addItems(kProgramas);
    cbPrograma->setCurrentIndex(std::max<int>(0, int(kProgramas.indexOf(programa))));
    lblTendencia = new QLabel(this);
    lblTendencia->setObjectName(QStringLiteral("lblTendencia"));
    imgProgressao = new QLabel(this);
    imgProgressao->setObjectName(QStringLiteral("imgProgressao"));
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(imgProgressao);
    rolagem->setMinimumSize(int(ProgressaoPagina::kLarguraMm * kPixelsPerMm) + 24, 600);

    btnVisualizarImpressao = new QPushButton(QStringLiteral("&Visualizar Impressão"), this);
    btnVisualizarImpressao->setObjectName(QStringLiteral("btnVisualizarImpressao"));
    btnSalvarPdf = new QPushButton(QStringLiteral("&Salvar PDF"), this);
    btnSalvarPdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Olho:"), this));
    escolhas->addWidget(cbOlho);
    escolhas->addWidget(new QLabel(QStringLiteral("Programa:"), this));
    escolhas->addWidget(cbPrograma);
    escolhas->addStretch();
    auto* tendencia = new QHBoxLayout;
    tendencia->addWidget(new QLabel(QStringLiteral("Tendência do MD:"), this));
    tendencia->addWidget(lblTendencia, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnVisualizarImpressao);
    botoes->addWidget(btnSalvarPdf);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* tela = new QVBoxLayout(this);
    tela->addLayout(escolhas);
    tela->addLayout(tendencia);
    tela->addWidget(rolagem, 1);
    tela->addLayout(botoes);

    connect(cbOlho, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmProgressao::Atualizar));
    connect(cbPrograma, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmProgressao::Atualizar));
    OnClick(btnVisualizarImpressao, this, &TfrmProgressao::btnVisualizarImpressaoClick);
    OnClick(btnSalvarPdf, this, &TfrmProgressao::btnSalvarPdfClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    RunGuarded([this] { Atualizar(); });
}

void TfrmProgressao::Atualizar() {
    m_cabecalho.olho = cbOlho->currentText();
    m_cabecalho.programa = cbPrograma->currentText();
    // A failure leaves an empty page, never the previous choice's figures.
    m_result = {};
    lblTendencia->setText(QStringLiteral("—"));
    imgProgressao->setPixmap(
        QPixmap::fromImage(ProgressaoPagina::Render(m_cabecalho, m_result, kPixelsPerMm)));
    m_result = AnalyseStoredProgression(
        ReadProgressionRows(m_dm, m_idPaciente, m_cabecalho.programa, m_cabecalho.olho),
        m_cabecalho.programa, m_cabecalho.olho,
        [this] { return std::make_unique<TDNormalRef>(m_dm); });
    lblTendencia->setText(ProgressaoPagina::TendenciaTexto(m_result));
    const QImage page = ProgressaoPagina::Render(m_cabecalho, m_result, kPixelsPerMm);
    imgProgressao->setPixmap(QPixmap::fromImage(page));
    imgProgressao->resize(page.size());
}

void TfrmProgressao::btnVisualizarImpressaoClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        ProgressaoPagina::Paint(painter, QRectF(target->pageRect(QPrinter::DevicePixel)),
                                m_cabecalho, m_result);
    });
    preview.exec();
}

void TfrmProgressao::btnSalvarPdfClick() {
    const QString path =
        FileChooser::current().GetSaveFileName(this, QStringLiteral("Salvar progressão"), QString(),
                                               QStringLiteral("Arquivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    ProgressaoPagina::SalvarPdf(path, m_cabecalho, m_result);
}

void AbrirProgressao(QWidget* parent, TDMVovaveruze& dm, int idPaciente, const QString& nome,
                     const QString& olho, const QString& programa) {
    TfrmProgressao janela(dm, idPaciente, nome, olho, programa, parent);
    janela.exec();
}

#include "ui/tools/TfrmFerramentas.h"

#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/TBDadosClinica.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/FileChooser.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/tools/ClinicLogo.h"
#include "ui/tools/ConfigTools.h"
#include "ui/tools/DesktopLauncher.h"
#include "ui/tools/TfrmBackup.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The style's picture where the desktop's icon theme has none (no desktop session).
QIcon iconeDe(const QString& nome, const QStyle& estilo) {
    struct Reserva {
        const char* nome;
        QStyle::StandardPixmap pixmap;
    };
    static const Reserva reservas[] = {
        {"preferences-system", QStyle::SP_FileDialogDetailedView},
        {"system-file-manager", QStyle::SP_DirOpenIcon},
        {"printer", QStyle::SP_DriveFDIcon},
        {"computer", QStyle::SP_ComputerIcon},
        {"modem", QStyle::SP_DriveNetIcon},
        {"preferences-system-time", QStyle::SP_BrowserReload},
        {"preferences-desktop-locale", QStyle::SP_FileDialogInfoView},
    };
    QStyle::StandardPixmap pixmap = QStyle::SP_DesktopIcon;
    for (const Reserva& r : reservas)
        if (nome == QLatin1String(r.nome))
            pixmap = r.pixmap;
    if (QIcon::hasThemeIcon(nome))
        return QIcon::fromTheme(nome);
    // The style draws its pictures small; the list shows them all at its own size.
    const QPixmap pequena = estilo.standardIcon(pixmap).pixmap(48, 48);
    return QIcon(pequena.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

const QString kPerguntaRedimensionar =
    QStringLiteral("As dimensões da imagem selecionada são diferente de 100x100.\r\r\nDeseja "
                   "redimencionar a imagem?");

} // namespace

TLogoClinica::TLogoClinica(QWidget* parent) : QLabel(parent) {}

void TLogoClinica::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit DuploClique();
    QLabel::mouseDoubleClickEvent(event);
}

TfrmFerramentas::TfrmFerramentas(CurrentObjects& objects, TfrmBackup& backup, QWidget* parent)
    : QDialog(parent), m_objects(objects), m_backup(backup) {
    montarTela();
    carregarDadosClinica();
}

void TfrmFerramentas::montarTela() {
    setObjectName(QStringLiteral("TfrmFerramentas"));
    setWindowTitle(QStringLiteral("Ferramentas"));

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(paginaAplicativos(), QStringLiteral("Aplicativos do Sistema"));
    m_paginas->addTab(paginaDadosClinica(), QStringLiteral("Dados da Clínica"));
    m_paginas->addTab(paginaBackup(), QStringLiteral("Gerenciador de backup"));
    // Where the desktop has none of the tools, the tab is not offered.
    m_paginas->setTabVisible(0, m_tools->count() > 0);
    m_paginas->setCurrentIndex(m_tools->count() > 0 ? 0 : 1);

    auto* ajuda = NewButton(this, "btnAjuda", QStringLiteral("Aj&uda"));
    auto* fechar = NewButton(this, "btnFechar", QStringLiteral("&Fechar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_paginas, 1);
    layout->addLayout(ButtonRow({}, {ajuda, fechar}));
    setFixedSize(560, 390);
    CentreOnScreen(*this);

    OnClick(ajuda, this, &TfrmFerramentas::ajuda);
    OnClick(fechar, this, &TfrmFerramentas::fechar);
}

QWidget* TfrmFerramentas::paginaAplicativos() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsAplicativos"));
    auto* titulo =
        NewLabel(pagina, "lblTitulo", QStringLiteral("Ferramentas de configuração do sistema"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);

    m_tools = new QListWidget(pagina);
    m_tools->setObjectName(QStringLiteral("Tools"));
    m_tools->setViewMode(QListView::IconMode);
    m_tools->setIconSize(QSize(48, 48));
    m_tools->setGridSize(QSize(118, 92));
    m_tools->setMovement(QListView::Static);
    m_tools->setResizeMode(QListView::Adjust);
    m_tools->setWordWrap(true);
    DesktopLauncher& launcher = DesktopLauncher::current();
    const QList<TConfigTool> tools = AvailableConfigTools(
        [&launcher](const QString& programa) { return launcher.HasProgram(programa); },
        QDir::homePath());
    for (const TConfigTool& tool : tools) {
        auto* item = new QListWidgetItem(iconeDe(tool.icone, *style()), tool.texto, m_tools);
        item->setData(Qt::UserRole, QStringList{tool.programa} + tool.argumentos);
        item->setToolTip((QStringList{tool.programa} + tool.argumentos).join(QLatin1Char(' ')));
    }
    connect(m_tools, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { RunGuarded([this, item] { abrirFerramenta(item); }); });

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addWidget(m_tools, 1);
    return pagina;
}

QWidget* TfrmFerramentas::paginaDadosClinica() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsDadosClinica"));
    m_dadosClinica = pagina;
    auto* nota = NewLabel(pagina, "lblNota",
                          QStringLiteral("Deve-se preencher os dados da clínica e o logotipo da "
                                         "clínica. Estes dados serão impressos nos relatórios."));
    nota->setWordWrap(true);
    m_txtNome = NewEdit(pagina, "txtNome", TBDadosClinica::kMaxTexto);
    m_txtEndereco = NewEdit(pagina, "txtEndereco", TBDadosClinica::kMaxTexto);
    m_txtTelefone = NewEdit(pagina, "txtTeleFone", TBDadosClinica::kMaxTexto);
    m_txtCidadeEstado = NewEdit(pagina, "txtCidadeEstado", TBDadosClinica::kMaxTexto);

    m_imgLogo = new TLogoClinica(pagina);
    m_imgLogo->setObjectName(QStringLiteral("imgLogoClinica"));
    m_imgLogo->setFixedSize(ClinicLogo::kLado + 2, ClinicLogo::kLado + 2);
    m_imgLogo->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_imgLogo->setAlignment(Qt::AlignCenter);
    m_imgLogo->setToolTip(QStringLiteral("Dë duplo click para inserir logo da clinica."));
    connect(m_imgLogo, &TLogoClinica::DuploClique, this,
            Guarded(this, &TfrmFerramentas::alterarLogo));
    auto* legenda = NewLabel(pagina, "lblLogo", QStringLiteral("Duplo Clique para alterar"));

    auto* campos = new QGridLayout;
    campos->addWidget(NewLabel(pagina, "lblNome", QStringLiteral("Nome:"), m_txtNome), 0, 0);
    campos->addWidget(m_txtNome, 0, 1);
    campos->addWidget(NewLabel(pagina, "lblEndereco", QStringLiteral("Endereço:"), m_txtEndereco),
                      1, 0);
    campos->addWidget(m_txtEndereco, 1, 1);
    campos->addWidget(NewLabel(pagina, "lblTelefone", QStringLiteral("Telefone:"), m_txtTelefone),
                      2, 0);
    campos->addWidget(m_txtTelefone, 2, 1);
    campos->addWidget(
        NewLabel(pagina, "lblCidadeEstado", QStringLiteral("Cidade/Estado"), m_txtCidadeEstado), 3,
        0);
    campos->addWidget(m_txtCidadeEstado, 3, 1);
    auto* logo = new QVBoxLayout;
    logo->addWidget(m_imgLogo, 0, Qt::AlignHCenter);
    logo->addWidget(legenda, 0, Qt::AlignHCenter);
    logo->addStretch();
    auto* linha = new QHBoxLayout;
    linha->addLayout(campos, 1);
    linha->addSpacing(12);
    linha->addLayout(logo);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(nota);
    layout->addSpacing(6);
    layout->addLayout(linha);
    layout->addStretch();
    return pagina;
}

QWidget* TfrmFerramentas::paginaBackup() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsBackup"));
    auto* fazer = NewButton(pagina, "btnFazerBackup", QStringLiteral("Fazer Backup"));
    auto* restaurar = NewButton(pagina, "btnRestaurarBackup", QStringLiteral("Restaurar Backup"));
    for (QPushButton* b : {fazer, restaurar})
        b->setMinimumSize(160, 36);
    auto* layout = new QVBoxLayout(pagina);
    layout->addStretch();
    layout->addWidget(fazer, 0, Qt::AlignHCenter);
    layout->addWidget(restaurar, 0, Qt::AlignHCenter);
    layout->addStretch();
    OnClick(fazer, this, &TfrmFerramentas::fazerBackup);
    OnClick(restaurar, this, &TfrmFerramentas::restaurarBackup);
    return pagina;
}

void TfrmFerramentas::carregarDadosClinica() {
    m_comBanco = m_objects.DataModule().Connected();
    m_dadosClinica->setEnabled(m_comBanco);
    m_logo = QImage();
    if (m_comBanco) {
        TBDadosClinica clinica(m_objects.DataModule());
        clinica.SelectDadosClinica();
        m_txtNome->setText(clinica.GetNome());
        m_txtEndereco->setText(clinica.GetEndereco());
        m_txtTelefone->setText(clinica.GetTelefone());
        m_txtCidadeEstado->setText(clinica.GetCidadeEstado());
        try {
            m_logo = ClinicLogo::AsLogo(clinica.GetLogo());
        } catch (const VzError& e) {
            MessageService::error(
                QStringLiteral("O logotipo gravado da clínica não pôde ser lido: %1")
                    .arg(e.message()),
                QStringLiteral("Erro"));
        }
    }
    mostrarLogo();
}

void TfrmFerramentas::mostrarLogo() {
    m_imgLogo->setPixmap(QPixmap::fromImage(ClinicLogo::ForDisplay(m_logo)));
}

void TfrmFerramentas::abrirFerramenta(QListWidgetItem* item) {
    if (!item)
        return;
    const QStringList comando = item->data(Qt::UserRole).toStringList();
    if (!DesktopLauncher::current().StartProgram(comando.first(), comando.mid(1)))
        MessageService::error(
            QStringLiteral("Não foi possível abrir %1 (%2).").arg(item->text(), comando.first()),
            QStringLiteral("Erro"));
}

void TfrmFerramentas::alterarLogo() {
    const QString arquivo = FileChooser::current().GetOpenFileName(
        this, QStringLiteral("Abrir Logotipo da Clínica"), QDir::homePath(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.ico *.png);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    const QImage figura = TBDadosClinica::LoadPicture(arquivo);
    if (ClinicLogo::Fits(figura.size())) {
        m_logo = ClinicLogo::AsLogo(figura);
    } else if (MessageService::current().show(kPerguntaRedimensionar, QStringLiteral("Informação"),
                                              MessageService::Buttons::YesNo,
                                              MessageService::Icon::Question) ==
               MessageService::Answer::Yes) {
        m_logo = ClinicLogo::Stretch(figura);
    } else {
        return;
    }
    mostrarLogo();
}

void TfrmFerramentas::fechar() {
    if (m_comBanco) {
        // Saved and committed at once: the letterhead must not wait for another screen.
        TBDadosClinica clinica(m_objects.DataModule());
        if (clinica.ExistsDadosClinica())
            clinica.UpdateDadosClinica(m_txtNome->text(), m_txtEndereco->text(), m_logo,
                                       m_txtCidadeEstado->text(), m_txtTelefone->text());
        else
            clinica.InsertDadosClinica(m_txtNome->text(), m_txtEndereco->text(), m_logo,
                                       m_txtCidadeEstado->text(), m_txtTelefone->text());
    }
    accept();
}

void TfrmFerramentas::fazerBackup() {
    m_backup.Preparar(TfrmBackup::Backup);
    m_backup.exec();
    // A failed reconnection leaves no database to save the letterhead into.
    if (!m_objects.DataModule().Connected()) {
        m_comBanco = false;
        m_dadosClinica->setEnabled(false);
    }
}

void TfrmFerramentas::restaurarBackup() {
    if (!m_backup.PodeRestaurar())
        return;
    m_backup.Preparar(TfrmBackup::Restauracao);
    m_backup.exec();
    // What the window shows came from the replaced database; "Fechar" would write it over the
    // restored letterhead.
    if (m_backup.Restaurou() || !m_objects.DataModule().Connected())
        carregarDadosClinica();
}

void TfrmFerramentas::ajuda() {
    THelpViewer::ShowTopic(this, m_objects.Settings().GetHelp(), kTopicoAjuda);
}

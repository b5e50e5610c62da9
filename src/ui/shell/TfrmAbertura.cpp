#include "ui/shell/TfrmAbertura.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/DatabaseCreator.h"
#include "records/DatabaseLocation.h"
#include "records/TBDate.h"
#include "records/TDMVovaveruze.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/TfrmCadastroMedico.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/common/TBtnImage.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/AberturaLayout.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/shell/TBScreenResolution.h"
#include "ui/shell/TfrmAguarde.h"
#include "ui/shell/TfrmLocalizarDB.h"
#include "ui/tools/TfrmBackup.h"
#include "ui/tools/TfrmFerramentas.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

namespace {
QString artwork(const char* name) {
    return AppHome::file(QStringLiteral("%1/%2").arg(QLatin1String(AberturaLayout::kPasta),
                                                     QString::fromUtf8(name)));
}
} // namespace

TfrmAbertura::TfrmAbertura(CurrentObjects& objects, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_objects(objects),
      m_image1(new QLabel(this)) {
    setObjectName(QStringLiteral("TfrmAbertura"));
    setWindowTitle(QStringLiteral("VZ800"));
    setFixedSize(AberturaLayout::kLargura, AberturaLayout::kAltura);

    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, AberturaLayout::kLargura, AberturaLayout::kAltura);
    const QPixmap picture(artwork(AberturaLayout::kImagem));
    if (picture.isNull())
        m_image1->setStyleSheet(QStringLiteral("background-color: #0b2238;"));
    else
        m_image1->setPixmap(picture);
    m_image1->setMouseTracking(true);
    m_image1->installEventFilter(this);
    criarBotoes();
    CentreOnScreen(*this);
}

TfrmAbertura::~TfrmAbertura() = default;

TfrmLocalizarDB* TfrmAbertura::LocalizarDB() const {
    return m_localizarDB;
}

void TfrmAbertura::criarBotoes() {
    for (const AberturaLayout::Botao& b : AberturaLayout::kBotoes) {
        auto* botao = new TBtnImage(this);
        botao->setObjectName(QString::fromLatin1(b.objectName));
        // The "&" gives the function its Alt key (the button grabs it from its text).
        botao->setText(QString::fromUtf8(b.texto));
        botao->setToolTip(QString::fromUtf8(b.texto).remove(QLatin1Char('&')));
        botao->setGeometry(b.area);
        botao->SetHighlight(QPixmap(artwork(b.destaque)));
    }
    auto botao = [this](const char* name) {
        return findChild<TBtnImage*>(QString::fromLatin1(name));
    };
    OnClick(botao("BtnImgPacientes"), this, &TfrmAbertura::pacientes);
    OnClick(botao("BtnImgMedico"), this, &TfrmAbertura::medico);
    OnClick(botao("BtnImgAjuda"), this, &TfrmAbertura::ajuda);
    OnClick(botao("BtnImgFerramentas"), this, &TfrmAbertura::ferramentas);
    connect(botao("BtnImgSair"), &TBtnImage::clicked, this, &QWidget::close);
}

void TfrmAbertura::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    RunGuarded([this] { formShow(); });
}

void TfrmAbertura::formShow() {
    const TBIniSettings& settings = m_objects.LoadSettings();
    m_helpFile = settings.GetHelp();
    avisarConfiguracao(settings);
    OfferNewDatabase(settings.GetPathBD());
    if (m_objects.ConnectDatabase(settings.GetPathBD()) != 0)
        abrirLocalizarDB();
    m_resolucao = std::make_unique<TBScreenResolution>();
    m_resolucao->RecordScreenSize();
}

// Without its settings file, or without the database's path in it, the program still starts so
// that the database can be located; the operator learns first what is missing and where, rather
// than meeting the locating window with no reason given.
void TfrmAbertura::avisarConfiguracao(const TBIniSettings& settings) {
    try {
        SettingsRange::RequireFile(settings.GetSettingsPath());
        SettingsRange::Text(settings, TBIniSettings::PathBD,
                            QStringLiteral("o caminho do banco de dados"));
    } catch (const SettingsError& e) {
        MessageService::error(e.message() + QStringLiteral("\n\nLocalize o banco de dados na "
                                                           "janela seguinte."),
                              QStringLiteral("Erro"));
    }
}

bool TfrmAbertura::OfferNewDatabase(const QString& pathBD) {
    // A fresh installation has no database yet. Only a missing file in an existing local
    // folder is offered: a missing server, folder or key is a wrong setting, for the locating
    // window, and an empty database there would silently take the clinic's next exams.
    if (pathBD == QLatin1String(TBIniSettings::kMissing))
        return false;
    const DatabaseLocation location = DatabaseLocation::Parse(pathBD, AppHome::path());
    const QFileInfo file(location.LocalFile());
    if (location.IsRemote() || file.exists() || !file.dir().exists())
        return false;
    if (!MessageService::askYesNo(
            QStringLiteral("O banco de dados %1 não existe. Deseja criar um banco de dados novo?")
                .arg(file.filePath())))
        return false;
    try {
        TAguardeScope aguarde(m_objects.Aguarde());
        DatabaseCreator::CreateDatabase(pathBD);
    } catch (const VzError& e) {
        MessageService::error(e.message());
        return false;
    }
    return true;
}

void TfrmAbertura::abrirLocalizarDB() {
    if (!m_localizarDB)
        m_localizarDB = new TfrmLocalizarDB(m_objects, this);
    m_localizarDB->show();
    m_localizarDB->raise();
    m_localizarDB->activateWindow();
}

void TfrmAbertura::closeEvent(QCloseEvent* event) {
    formClose();
    // The windows that belong to this one (locating window, help) go with it.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    event->accept();
    emit Fechada();
}

void TfrmAbertura::formClose() {
    const QString path = m_objects.HasSettings() ? m_objects.Settings().GetSettingsPath()
                                                 : CurrentObjects::SettingsPath();
    try {
        TBIniSettings::WriteKey(path, QStringLiteral("Str"), false, TBDate().DataHoje(),
                                QStringLiteral("DataUltimoAcesso"), QStringLiteral("SYSTEM"));
    } catch (const VzError& e) {
        MessageService::error(e.message(), QStringLiteral("Erro"));
    }
    m_objects.FreeSettings();
    if (m_resolucao) {
        m_resolucao->Restore();
        m_resolucao.reset();
    }
}

bool TfrmAbertura::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_image1)
        return QWidget::eventFilter(watched, event);
    const bool ativa = static_cast<bool>(m_abrirSobre);
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool naArea = ativa && AberturaLayout::kSobre.contains(at);
        m_image1->setCursor(naArea ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (ativa && m_image1->cursor().shape() == Qt::PointingHandCursor) {
            RunGuarded(m_abrirSobre);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmAbertura::conectado() {
    if (m_objects.DataModule().Connected())
        return true;
    MessageService::error(QStringLiteral("O programa não está conectado ao banco de dados.\n"
                                         "Indique o arquivo do banco de dados e clique em "
                                         "\"Atualizar\"."),
                          QStringLiteral("ERRO"));
    abrirLocalizarDB();
    return false;
}

void TfrmAbertura::pacientes() {
    if (!conectado())
        return;
    TfrmCadastroPaciente tela(m_objects, this);
    tela.SetModo(TfrmCadastroPaciente::Navegando);
    tela.exec();
}

void TfrmAbertura::medico() {
    if (!conectado())
        return;
    TfrmCadastroMedico tela(m_objects, this);
    tela.exec();
}

TfrmBackup& TfrmAbertura::Backup() {
    if (!m_backup)
        m_backup = new TfrmBackup(m_objects, this);
    return *m_backup;
}

void TfrmAbertura::ferramentas() {
    // Without a database the tools still back up or restore the configured one.
    auto* tela = new TfrmFerramentas(m_objects, Backup(), this);
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->exec();
}

void TfrmAbertura::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}

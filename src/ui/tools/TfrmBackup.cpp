#include "ui/tools/TfrmBackup.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "records/DatabaseBackup.h"
#include "records/DatabaseLocation.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/FileChooser.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/ScreenCentre.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/shell/TfrmAguarde.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFiltro =
    QStringLiteral("Backup do banco de dados (*.fbk *.FBK *.gbk *.GBK);;Todos os arquivos (*)");

// A dialog answer without an extension gets the backup's own.
QString comExtensao(const QString& arquivo) {
    return QFileInfo(arquivo).suffix().isEmpty() ? arquivo + QStringLiteral(".fbk") : arquivo;
}

} // namespace

const QString TfrmBackup::kInfoBackup =
    QStringLiteral("Selecione o caminho para o qual deseja salvar o backup");
const QString TfrmBackup::kInfoRestauracao =
    QStringLiteral("Selecione o arquivo de backup que deseja restaurar");

TfrmBackup::TfrmBackup(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects) {
    setObjectName(QStringLiteral("TfrmBackup"));
    setWindowTitle(QStringLiteral("Backup"));

    m_info = NewLabel(this, "Info", kInfoBackup);
    m_edtPath = NewEdit(this, "edtPath", 0);
    // The path comes from the file dialog, which checks it; the field only shows it.
    m_edtPath->setReadOnly(true);
    m_edtPath->setMinimumWidth(380);
    auto* procurar = NewButton(this, "btnProcurar", QStringLiteral("..."));
    procurar->setFixedWidth(32);
    m_btnBackup = NewButton(this, "BtnBackup", QStringLiteral("Gerar Backup"));
    m_btnBackup->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(m_info, 0, 0, 1, 2);
    layout->addWidget(m_edtPath, 1, 0);
    layout->addWidget(procurar, 1, 1);
    layout->addWidget(m_btnBackup, 2, 0, 1, 2, Qt::AlignRight);
    setFixedSize(sizeHint());
    CentreOnScreen(*this);

    OnClick(procurar, this, &TfrmBackup::procurar);
    OnClick(m_btnBackup, this, &TfrmBackup::executar);
}

void TfrmBackup::Preparar(Modo modo) {
    m_restaurou = false;
    m_info->setText(modo == Backup ? kInfoBackup : kInfoRestauracao);
    if (modo == m_modo)
        return;
    m_modo = modo;
    m_edtPath->clear();
    m_btnBackup->setEnabled(false);
    m_btnBackup->setText(modo == Backup ? QStringLiteral("Gerar Backup")
                                        : QStringLiteral("Restaurar Backup"));
}

QString TfrmBackup::BancoDeDados() const {
    const TDMVovaveruze& dm = m_objects.DataModule();
    if (dm.Connected())
        return dm.DatabaseName();
    return DatabaseLocation::Parse(m_objects.Settings().GetPathBD(), AppHome::path())
        .ConnectionString();
}

bool TfrmBackup::PodeRestaurar() const {
    const QString banco = BancoDeDados();
    if (!DatabaseLocation::Parse(banco, AppHome::path()).IsRemote())
        return true;
    MessageService::inform(
        QStringLiteral("O banco de dados %1 está num servidor compartilhado com outras estações "
                       "e não pode ser substituído daqui.\nA restauração deve ser feita no "
                       "servidor, com as estações desligadas.")
            .arg(banco));
    return false;
}

void TfrmBackup::procurar() {
    const QFileInfo atual(m_edtPath->text());
    const QString pasta = !m_edtPath->text().isEmpty() && atual.dir().exists()
                              ? atual.absolutePath()
                              : QDir::homePath();
    QString escolhido = m_modo == Backup
                            ? FileChooser::current().GetSaveFileName(
                                  this, QStringLiteral("Salvar backup"), pasta, kFiltro)
                            : FileChooser::current().GetOpenFileName(
                                  this, QStringLiteral("Abrir backup"), pasta, kFiltro);
    if (escolhido.isEmpty())
        return;
    if (m_modo == Backup)
        escolhido = comExtensao(escolhido);
    m_edtPath->setText(QDir::toNativeSeparators(QFileInfo(escolhido).absoluteFilePath()));
    m_btnBackup->setEnabled(true);
}

void TfrmBackup::executar() {
    if (m_modo == Backup)
        fazerBackup();
    else
        restaurar();
}

void TfrmBackup::manterPintado() {
    QCoreApplication::processEvents();
}

void TfrmBackup::closeEvent(QCloseEvent* event) {
    // The window stays while gbak works on its behalf.
    if (m_ocupado)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

QString TfrmBackup::comFerramenta(const std::function<void(const DatabaseBackup&)>& trabalho) {
    QString falha;
    TAguardeScope aguarde(m_objects.Aguarde());
    // Disabled, the window drops the operator's clicks while the events that paint it go on.
    setEnabled(false);
    m_ocupado = true;
    DatabaseBackup ferramenta;
    ferramenta.SetWaitHook([this](qint64) { manterPintado(); });
    try {
        trabalho(ferramenta);
    } catch (const VzError& e) {
        falha = e.message();
    }
    m_ocupado = false;
    setEnabled(true);
    return falha;
}

void TfrmBackup::fazerBackup() {
    const QString banco = BancoDeDados();
    const QString arquivo = m_edtPath->text();
    TDMVovaveruze& dm = m_objects.DataModule();
    const bool estavaConectado = dm.Connected();
    // The embedded engine lets one process at a time have the file: gbak gets it while the
    // program's own connection is closed.
    if (!dm.DisconnectDatabase()) {
        ShowPlainMessage(QStringLiteral("Erro ao criar a backup"));
        // A failed closing still leaves the program without its connection.
        if (estavaConectado)
            reconectar(banco, false);
        return;
    }
    const QString falha =
        comFerramenta([&](const DatabaseBackup& gbak) { gbak.Backup(banco, arquivo); });
    if (falha.isEmpty()) {
        accept();
        ShowPlainMessage(QStringLiteral("Backup criado com sucesso"));
    } else {
        MessageService::error(QStringLiteral("Erro ao criar a backup\n%1").arg(falha),
                              QStringLiteral("Erro"));
    }
    reconectar(banco, falha.isEmpty());
}

void TfrmBackup::reconectar(const QString& banco, bool avisar) {
    const int reconexao = m_objects.ConnectDatabase(banco);
    if (reconexao != TDMVovaveruze::Conectado)
        MessageService::current().show(QStringLiteral("ERRO - %1").arg(reconexao),
                                       QStringLiteral("ERRO"), MessageService::Buttons::Ok,
                                       MessageService::Icon::Error);
    else if (avisar)
        ShowPlainMessage(QStringLiteral("Banco reconectado"));
}

void TfrmBackup::restaurar() {
    if (!PodeRestaurar())
        return;
    const QString banco = BancoDeDados();
    const QString arquivo = m_edtPath->text();
    if (!MessageService::askYesNo(
            QStringLiteral("O banco de dados %1 será substituído pelo backup %2.\nTudo o que foi "
                           "gravado nele depois desse backup será perdido.\nDeseja restaurar o "
                           "backup?")
                .arg(banco, arquivo)))
        return;
    TDMVovaveruze& dm = m_objects.DataModule();
    const QString falha = comFerramenta([&](const DatabaseBackup& gbak) {
        gbak.Replace(arquivo, banco,
                     {[&dm] { dm.DisconnectDatabase(); },
                      [this, banco] {
                          return m_objects.ConnectDatabase(banco) == TDMVovaveruze::Conectado;
                      }});
    });
    if (!falha.isEmpty()) {
        MessageService::error(QStringLiteral("Erro ao restaurar o backup\n%1").arg(falha),
                              QStringLiteral("Erro"));
        return;
    }
    m_restaurou = true;
    accept();
    ShowPlainMessage(QStringLiteral("Backup restaurado com sucesso"));
}

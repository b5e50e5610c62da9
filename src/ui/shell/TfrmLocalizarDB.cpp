#include "ui/shell/TfrmLocalizarDB.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "settings/TBIniSettings.h"
#include "ui/common/FileChooser.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/shell/CurrentObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmLocalizarDB::TfrmLocalizarDB(CurrentObjects& objects, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_objects(objects),
      m_edtPath(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfrmLocalizarDB"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Selecione o banco de dados"));

    auto* rotulo = new QLabel(QStringLiteral("Local de origem do arquivo DBVOVAVERUZE.GDB:"), this);
    rotulo->setObjectName(QStringLiteral("lblLocal"));
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    // The installation's own database file, where a new installation puts it.
    m_edtPath->setText(QDir::toNativeSeparators(AppHome::file(QStringLiteral("VZ800.FDB"))));
    m_edtPath->setMinimumWidth(420);
    auto* procurar = new QPushButton(QStringLiteral("..."), this);
    procurar->setObjectName(QStringLiteral("btnProcurar"));
    procurar->setFixedWidth(32);
    procurar->setToolTip(QStringLiteral("Procurar o arquivo do banco de dados"));
    auto* atualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    atualizar->setObjectName(QStringLiteral("btnAtualizar"));
    atualizar->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(rotulo, 0, 0, 1, 2);
    layout->addWidget(m_edtPath, 1, 0);
    layout->addWidget(procurar, 1, 1);
    layout->addWidget(atualizar, 2, 0, 1, 2, Qt::AlignRight);
    rotulo->setBuddy(m_edtPath);
    setFixedSize(sizeHint());
    CentreOnScreen(*this);

    OnClick(procurar, this, &TfrmLocalizarDB::procurar);
    OnClick(atualizar, this, &TfrmLocalizarDB::atualizar);
}

void TfrmLocalizarDB::procurar() {
    const QFileInfo atual(m_edtPath->text().trimmed());
    const QString pasta = atual.dir().exists() ? atual.absolutePath() : AppHome::path();
    const QString escolhido = FileChooser::current().GetOpenFileName(
        this, QStringLiteral("Selecione o banco de dados"), pasta,
        QStringLiteral("Bancos de dados (*.fdb *.FDB *.gdb *.GDB);;Todos os arquivos (*)"));
    if (!escolhido.isEmpty())
        m_edtPath->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmLocalizarDB::atualizar() {
    const QString caminho = m_edtPath->text();
    const int resultado = m_objects.ConnectDatabase(caminho);
    if (resultado != 0) {
        MessageService::current().show(QStringLiteral("ERRO - %1").arg(resultado),
                                       QStringLiteral("ERRO"), MessageService::Buttons::Ok,
                                       MessageService::Icon::Error);
        return;
    }
    if (MessageService::askYesNo(
            QStringLiteral("Deseja salvar o caminho escolhido como padrão?"))) {
        try {
            TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), QStringLiteral("Str"), false,
                                    caminho, QStringLiteral("PathBD"), QStringLiteral("DATABASE"));
        } catch (const VzError& e) {
            // Connected all the same; the operator learns that the next start will not be.
            MessageService::error(e.message(), QStringLiteral("Erro"));
        }
    }
    close();
}

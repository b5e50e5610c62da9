#include "app/StartUp.h"

#include "records/TDMVovaveruze.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/shell/TfrmAbertura.h"
#include "ui/tools/TfrmSobre.h"

#include <QApplication>

StartUp::StartUp()
    : m_dataModule(std::make_unique<TDMVovaveruze>()),
      m_objects(std::make_unique<CurrentObjects>(*m_dataModule)),
      m_main(std::make_unique<TfrmAbertura>(*m_objects)) {
    // The windows that live for the whole run; the later ones join this list as they arrive.
    m_objects->Aguarde();
    auto* sobre = new TfrmSobre(*m_objects, m_main.get());
    m_main->SetAboutOpener([sobre] { sobre->exec(); });
    m_main->Backup();
}

StartUp::~StartUp() {
    // The windows go before the objects they show.
    m_main.reset();
    m_objects.reset();
    m_dataModule.reset();
}

int StartUp::Run() {
    QObject::connect(m_main.get(), &TfrmAbertura::Fechada, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    m_main->show();
    return QApplication::exec();
}

#pragma once

#include "GuiDriver.h"
#include "QtPrinters.h"
#include "ScriptedFileChooser.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "core/Clock.h"
#include "ui/shell/CurrentObjects.h"

#include <QStringList>
#include <gtest/gtest.h>

// The rows every window test starts with: a small clinic's register, as a demonstration
// database would hold it.
struct DemoRows {
    struct Paciente {
        int numFicha;
        const char* nome;
        const char* nascimento;
        const char* cpf;
    };
    static const QList<Paciente> kPacientes;
    struct Medico {
        const char* nome;
        const char* crm;
    };
    static const QList<Medico> kMedicos;

    // Inserts the patients and doctors, and one exam of the first patient under the first
    // doctor. Returns the IDs of the patients in the order above.
    static QList<int> Insert(TDMVovaveruze& dm);
};

// A fresh application folder, a throwaway database with the demo rows, the scripted message
// boxes and file dialogs, a clock standing on 10/06/2024 14:30, and the program's current
// objects with the settings snapshot loaded.
class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    TDMVovaveruze& dm() { return db.DataModule(); }
    // SYSTEM/DataUltimoAcesso as the file holds it now.
    QString LastAccess() const;
    // Shows a window and lets it finish showing.
    static void Show(QWidget& window);

    ScriptedMessageService messages;
    ScriptedFileChooser files;
    FixedClock clock{QDateTime(QDate(2024, 6, 10), QTime(14, 30, 0))};
    ClockScope clockScope{clock};
    TempDatabase db;
    QList<int> pacientes;
    CurrentObjects objects{db.DataModule()};
};

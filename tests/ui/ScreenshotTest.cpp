/*
 * Walks the shell's windows one after another. Each window is shown, put into a representative
 * state and saved under a fixed name. The states are a hovered image button, a new patient record
 * with typed fields, a patient search and the patients' help topic. The final check requires that
 * none of these steps raised a message.
 */
#include "Screenshots.h"
#include "UiFixture.h"

#include "settings/TBIniSettings.h"
#include "ui/cadastros/TLocalizarPaciente.h"
#include "ui/cadastros/TfrmCadastroMedico.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/common/TBtnImage.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/TfrmAbertura.h"
#include "ui/shell/TfrmAguarde.h"
#include "ui/shell/TfrmLocalizarDB.h"

#include <QEnterEvent>

using namespace GuiDriver;

// Saves a PNG of every window of the shell, with the demo rows, into the folder that
// VZ800_SCREENSHOTS names, for a person to look at. Without the variable it does nothing.
class ScreenshotTest : public ScreenshotFixture<UiTest> {};

TEST_F(ScreenshotTest, EveryWindowOfTheShell) {
    TfrmAbertura main(objects);
    Show(main);
    auto& botaoPacientes = Find<TBtnImage>(main, "BtnImgPacientes");
    // The enter event lights up the patients button, so the opening window's shot shows its
    // highlight.
    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&botaoPacientes, &entra);
    Save(main, "abertura");

    TfrmLocalizarDB localizar(objects);
    Save(localizar, "localizar-db");

    TfrmAguarde& aguarde = objects.Aguarde();
    Save(aguarde, "aguarde");
    // The wait window comes from the shared objects, so it is closed here before the next window
    // is shot.
    aguarde.close();

    TfrmCadastroPaciente cadastro(objects, &main);
    Save(cadastro, "pacientes");
    Click(cadastro, "btnNovo");
    Type(cadastro, "txtNumFicha", "42");
    Type(cadastro, "txtNome", "Pedro Nunes");
    Save(cadastro, "pacientes-novo");
    // Cancelling drops the typed record before the search window opens over this one.
    Click(cadastro, "btnCancelar");

    TLocalizarPaciente busca(objects, &cadastro);
    Show(busca);
    Type(busca, "txtLocalizar", "silva");
    Save(busca, "localizar-paciente");
    busca.close();

    TfrmCadastroMedico medicos(objects, &main);
    Save(medicos, "medicos");

    // Topic 6 is the patients' help page. The test stops if no viewer opens.
    THelpViewer* ajuda = THelpViewer::ShowTopic(&main, objects.Settings().GetHelp(), 6);
    ASSERT_NE(ajuda, nullptr);
    Save(*ajuda, "ajuda-pacientes");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

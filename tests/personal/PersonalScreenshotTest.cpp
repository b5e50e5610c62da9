#include "PersonalFixture.h"
#include "Screenshots.h"
#include "ui/personal/TfrmNovoProgPersonal.h"
#include "ui/personal/TfrmProgPersonal.h"

#include <QLineEdit>

using namespace GuiDriver;

// Saves PNGs of the editor and the chooser into the folder VZ800_SCREENSHOTS names, for a
// person to look at. Without the variable it does nothing.
class PersonalScreenshotTest : public ScreenshotFixture<PersonalTest> {};

TEST_F(PersonalScreenshotTest, TheEditorAndTheChooser) {
    {
        TfrmNovoProgPersonal e;
        Save(e, "personal-editor-vazio");
        Click(e, "btnGerarGrid");
        ClicarEm(Find(e, "imgPontos"), {268, 174});
        Save(e, "personal-editor-cartesiano");
        Click(e, "btnProximo");
        for (QPoint p : {QPoint(228, 174), QPoint(174, 174), QPoint(174, 228), QPoint(228, 228)})
            ClicarEm(Find(e, "imgPontos"), p);
        Type(e, "edtNome", "Grade de 6 graus");
        Type(e, "edtDescricao", "Cartesiana, espaçamento 4");
        Save(e, "personal-editor-iniciais");
        Click(e, "btnProximo");
    }
    {
        TfrmNovoProgPersonal e;
        Show(e);
        Click(e, "rbPolar");
        Click(e, "btnGerarGrid");
        Save(e, "personal-editor-polar");
    }
    db.Home().writeFile("Programas/Personalizado/velho.personal", "Velho\r\nsem pontos\r\n");
    TEstadoExame state;
    TfrmProgPersonal c(state, [] {});
    Save(c, "personal-escolha");
}

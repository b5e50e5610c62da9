/*
 * Drives the personal-program editor dialog through its widgets and checks what the operator sees
 * and what it writes: the defaults, the checks on typed numbers, the refused grid values, the two
 * steps of a whole build and save, the 255-point limit, a polar grid marked by clicks, and Cancel.
 * Each test opens its own shown editor. Messages land in the fixture's `messages.shown`, saved
 * files are read back with `Arquivos` and `Linhas`, and `clock` sets the time used in the file
 * names.
 */
#include "PersonalFixture.h"
#include "ui/personal/TfrmNovoProgPersonal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

class EditorTest : public PersonalTest {
protected:
    // The dialog is shown before it is returned, so `isVisible` checks such as the hidden
    // `edtNome` report real visibility.
    std::unique_ptr<TfrmNovoProgPersonal> Editor() {
        auto e = std::make_unique<TfrmNovoProgPersonal>();
        Show(*e);
        return e;
    }
    // `p` is in the pixels of `imgPontos`, the 402 x 402 image checked in the first test, where
    // 201 is its centre.
    void Clicar(TfrmNovoProgPersonal& e, QPoint p) { ClicarEm(Find(e, "imgPontos"), p); }
};

} // namespace

TEST_F(EditorTest, OpensAtTheFirstStepWithItsDefaults) {
    auto e = Editor();
    EXPECT_EQ(e->windowTitle(), "Novo programa personalizado");
    const std::pair<const char*, const char*> padroes[] = {
        {"edtDistX", "6"},    {"edtDistY", "6"}, {"edtEspH2", "4"}, {"edtEspV2", "4"},
        {"edtAngMax2", "30"}, {"edtDist3", "4"}, {"edtAng3", "15"}, {"edtAngMax3", "30"}};
    for (const auto& [campo, valor] : padroes)
        EXPECT_EQ(Text(*e, campo), valor) << campo;
    EXPECT_TRUE(Find<QRadioButton>(*e, "rbCartesiano").isChecked());
    EXPECT_TRUE(Find<QLineEdit>(*e, "edtDistX").isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(*e, "edtDist3").isEnabled());
    EXPECT_TRUE(Find<QToolButton>(*e, "btnLockDist2").isChecked());
    EXPECT_TRUE(Find<QToolButton>(*e, "btnLockEsp2").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*e, "chkPrAuto").isChecked());
    EXPECT_FALSE(Find<QLineEdit>(*e, "edtNome").isVisible());
    EXPECT_EQ(Find<QPushButton>(*e, "btnProximo").text(), "Próximo passo");
    EXPECT_EQ(Find<QStatusBar>(*e, "StatusBar1").currentMessage(),
              "Selecione os ponto do programa");
    EXPECT_EQ(Find(*e, "imgPontos").size(), QSize(402, 402));
    // Choosing polar disables the cartesian fields and enables the polar ones, the reverse of the
    // defaults checked above.
    Click(*e, "rbPolar");
    EXPECT_FALSE(Find<QLineEdit>(*e, "edtDistX").isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(*e, "edtAng3").isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// While `btnLockDist2` or `btnLockEsp2` is checked, typing in either field of the pair copies the
// value into the other. After unlocking, the fields change independently.
TEST_F(EditorTest, NumericFieldsTakeOnlyWholeNumbersAndLockedPairsFollow) {
    auto e = Editor();
    Type(*e, "edtDistX", "8");
    EXPECT_EQ(Text(*e, "edtDistY"), "8");
    Type(*e, "edtEspV2", "2");
    EXPECT_EQ(Text(*e, "edtEspH2"), "2");
    Click(*e, "btnLockDist2");
    Type(*e, "edtDistY", "9");
    EXPECT_EQ(Text(*e, "edtDistX"), "8");
    Click(*e, "btnLockDist2"); // locking again copies X into Y
    EXPECT_EQ(Text(*e, "edtDistY"), "8");

    // A non-integer entry shows exactly one error, with caption "ERRO" and the error icon, and the
    // field is emptied rather than left holding the bad text.
    Type(*e, "edtAngMax2", "3x");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "ERRO - digite somente numeros inteiros.");
    EXPECT_EQ(messages.shown[0].caption, "ERRO");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
    EXPECT_EQ(Text(*e, "edtAngMax2"), "");
    // An empty field: "Gerar grid" does nothing.
    Click(*e, "btnGerarGrid");
    EXPECT_TRUE(e->Imagem().Coordenadas().isEmpty());
}

// Zero or negative steps, a largest angle of 0 or beyond the mirror's reach: refused before
// the grid's loops start.
TEST_F(EditorTest, RefusesGridValuesThatCannotMakeAGrid) {
    // Each case sets one bad field and keeps the defaults for the rest, so the message checked is
    // the one that field triggers.
    const struct {
        bool polar;
        const char* campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {false, "edtDistX", "0", "As distâncias devem ser maiores que zero."},
        {false, "edtAngMax2", "0", "O ângulo máximo deve estar entre 1 e 80 graus."},
        {false, "edtAngMax2", "81", "O ângulo máximo deve estar entre 1 e 80 graus."},
        {false, "edtEspH2", "-3", "Os espaçamentos não podem ser negativos."},
        {true, "edtDist3", "0", "A distância e o ângulo de rotação devem ser maiores que zero."},
        {true, "edtAng3", "0", "A distância e o ângulo de rotação devem ser maiores que zero."},
        {true, "edtAngMax3", "-30", "O ângulo máximo deve estar entre 1 e 80 graus."},
    };
    // A fresh editor for each case keeps one case's bad value and polar choice from carrying into
    // the next. Clearing `messages.shown` at the end keeps the count of one exact.
    for (const auto& c : casos) {
        auto e = Editor();
        if (c.polar)
            Click(*e, "rbPolar");
        Find<QLineEdit>(*e, c.campo).setText(c.valor);
        Click(*e, "btnGerarGrid");
        ASSERT_EQ(messages.shown.size(), 1) << c.campo << "=" << c.valor;
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.mensagem));
        // An empty coordinate list shows the refusal came before any point was placed.
        EXPECT_TRUE(e->Imagem().Coordenadas().isEmpty());
        messages.shown.clear();
    }
}

// The whole first use: a grid, a point taken out, the initial points in the order 3, 1, 4, 2,
// the two refusals of "Salvar", then the files.
TEST_F(EditorTest, BuildsAndSavesAProgram) {
    // The file names come from this time in day, month, two-digit year, then hours, minutes,
    // seconds: 25 March 2021 at 14:30:05 gives "250321_143005".
    clock.set(QDateTime(QDate(2021, 3, 25), QTime(14, 30, 5)));
    auto e = Editor();
    Click(*e, "btnGerarGrid");
    // The default cartesian grid (6 degrees apart, up to 30) yields 68 positions.
    ASSERT_EQ(e->Imagem().Coordenadas().size(), 68);
    Clicar(*e, {268, 174}); // "10%4" goes; the later positions move up
    ASSERT_EQ(e->Imagem().Coordenadas().size(), 67);
    EXPECT_EQ(Find<QLabel>(*e, "lblTotal").text(), "Pontos: 67");

    // The first "Próximo passo" moves to step 1, turns the button into "Salvar" and shows the
    // instruction message once.
    Click(*e, "btnProximo");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "Agora deve-se definir quatro pontos iniciais de cada quadrante, um nome e uma "
              "descrição.\rDefina somente um ponto por quadrante!");
    EXPECT_EQ(e->Passo(), 1);
    EXPECT_EQ(Find<QPushButton>(*e, "btnProximo").text(), "Salvar");
    // Once in step 1, every control that builds or clears the grid is disabled, so the points can
    // no longer change.
    for (const char* travado : {"edtDistX", "edtAngMax2", "btnGerarGrid", "btnLimpar", "chkPrAuto",
                                "rbPolar", "btnLockDist2"})
        EXPECT_FALSE(Find(*e, travado).isEnabled()) << travado;
    EXPECT_TRUE(Find<QLineEdit>(*e, "edtNome").isVisible());

    Clicar(*e, {174, 228}); // quadrant 3
    Clicar(*e, {228, 174}); // quadrant 1
    // With only two of the four initial points chosen, saving is refused under caption "ERRO-S1".
    // The name is checked only after that, under "ERRO-N1", and neither refusal writes a file.
    Click(*e, "btnProximo");
    EXPECT_EQ(messages.shown.last().text, "Deve ser definido primeiro os quatro pontos iniciais.");
    EXPECT_EQ(messages.shown.last().caption, "ERRO-S1");
    Clicar(*e, {228, 228}); // quadrant 4
    Clicar(*e, {174, 174}); // quadrant 2
    Click(*e, "btnProximo");
    EXPECT_EQ(messages.shown.last().text, "Deve ser definido o nome do programa personalizado.");
    EXPECT_EQ(messages.shown.last().caption, "ERRO-N1");
    EXPECT_TRUE(Arquivos().isEmpty());

    Type(*e, "edtNome", "Central 30 espaçado");
    Type(*e, "edtDescricao", "Grade de 6 graus");
    Click(*e, "btnProximo");
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(e->ArquivoSalvo(), "250321_143005.personal");
    EXPECT_EQ(Arquivos(), (QStringList{"250321_143005.personal", "250321_143005.pontos"}));
    // The name and description lead the `.personal` file, followed by the other lines written at
    // save.
    EXPECT_EQ(Linhas("250321_143005.personal"),
              (QStringList{"Central 30 espaçado", "Grade de 6 graus", "nenhum", "30", "0", "16",
                           "33", "50"}));
    const QStringList pontos = Linhas("250321_143005.pontos");
    // The `.pontos` file has one "x%y" line for each of the 67 points still on the grid.
    ASSERT_EQ(pontos.size(), 67);
    EXPECT_EQ(pontos.mid(0, 3), (QStringList{"4%4", "15%4", "21%4"}));
    EXPECT_EQ(pontos[16], "-4%4");
    // Three messages in all: the instruction and the two refusals. A successful save shows none.
    EXPECT_EQ(messages.shown.size(), 3);
}

// More points than the engine holds never reach the second step.
TEST_F(EditorTest, RefusesMoreThan255Points) {
    auto e = Editor();
    // A 2-degree distance with spacing 1 packs enough positions to pass 255.
    Type(*e, "edtDistX", "2");
    Type(*e, "edtEspH2", "1");
    Click(*e, "btnGerarGrid");
    const qsizetype n = e->Imagem().Coordenadas().size();
    ASSERT_GT(n, 255);
    Click(*e, "btnProximo");
    ASSERT_EQ(messages.shown.size(), 1);
    // The refusal names the actual count, and the editor stays at step 0.
    EXPECT_EQ(messages.shown[0].text,
              QString("O programa tem %1 pontos; o máximo é 255. Retire pontos antes de continuar.")
                  .arg(n));
    EXPECT_EQ(e->Passo(), 0);
}

TEST_F(EditorTest, APolarGridWithoutAutomaticMarkingIsBuiltByClicks) {
    auto e = Editor();
    Click(*e, "rbPolar");
    Click(*e, "chkPrAuto");
    // With automatic marking off, "Gerar grid" places no points, and every point must be added by
    // a click.
    Click(*e, "btnGerarGrid");
    EXPECT_TRUE(e->Imagem().Coordenadas().isEmpty());
    // A click then reaches its own pixel only.
    Find<QLineEdit>(*e, "edtDistX").setText("0");
    Find<QLineEdit>(*e, "edtDistY").setText("0");
    // The 4° ring at 15° (pixel 227, 208) and 30° (224, 214) are both 3%-1.
    Clicar(*e, {227, 208});
    EXPECT_EQ(e->Imagem().Coordenadas(), QStringList{"3%-1"});
    // The second click rounds to the same "3%-1" and is not added twice; only the status bar says
    // why.
    Clicar(*e, {224, 214});
    EXPECT_EQ(e->Imagem().Coordenadas(), QStringList{"3%-1"});
    EXPECT_EQ(Find<QStatusBar>(*e, "StatusBar1").currentMessage(),
              "Esta posição arredonda para um ponto que já faz parte do programa.");
    // "Limpar" removes the points that were added by clicks.
    Click(*e, "btnLimpar");
    EXPECT_TRUE(e->Imagem().Coordenadas().isEmpty());
}

TEST_F(EditorTest, CancelWritesNothing) {
    auto e = Editor();
    Click(*e, "btnGerarGrid");
    // Cancelling after a grid was built still writes no file and ends the dialog as Rejected.
    Click(*e, "btnCancelar");
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_TRUE(Arquivos().isEmpty());
}

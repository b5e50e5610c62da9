/*
 * Drives the personal program chooser (TfrmProgPersonal) through its widgets, with the programs
 * written by the fixture's Gravar into the test's folder as pairs of .personal and .pontos files
 * named after the save moment. The chooser copies the shown program's points file, range and
 * initial indexes into a TEstadoExame and calls its callback when OK starts an exam. Messages go
 * through the fixture's scripted service, whose queued answers decide confirmations. WhenModal
 * handlers are registered before the click that opens the dialog, and their scope ends after it.
 */
#include "PersonalFixture.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/novoexame/TNovoExame.h"
#include "ui/personal/TfrmNovoProgPersonal.h"
#include "ui/personal/TfrmProgPersonal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

// A save at this moment produces files named 100624_090000; one minute later gives 100624_090100
// and the next day 110624_090000.
const QDateTime kManha(QDate(2024, 6, 10), QTime(9, 0, 0));

class ChooserTest : public PersonalTest {
protected:
    std::unique_ptr<TfrmProgPersonal> Chooser() {
        // The callback stands for opening the exam; counting calls shows whether OK went through.
        auto c = std::make_unique<TfrmProgPersonal>(state, [this] { ++examesAbertos; });
        Show(*c);
        return c;
    }
    static QStringList Nomes(TfrmProgPersonal& c) {
        auto& lista = Find<QListWidget>(c, "lstBoxProgramas");
        QStringList out;
        for (int i = 0; i < lista.count(); ++i)
            out << lista.item(i)->text();
        return out;
    }
    static QString Rotulo(TfrmProgPersonal& c, const char* nome) {
        return Find<QLabel>(c, nome).text();
    }

    TEstadoExame state;
    int examesAbertos = 0;
};

} // namespace

TEST_F(ChooserTest, AnEmptyFolderOffersNothingToRun) {
    QDir(Pasta()).removeRecursively();
    auto c = Chooser();
    EXPECT_EQ(c->windowTitle(), "Gerenciador de programas personalizados");
    // The chooser recreates the folder the test removed.
    EXPECT_TRUE(QDir(Pasta()).exists());
    EXPECT_TRUE(Nomes(*c).isEmpty());
    EXPECT_FALSE(Find<QPushButton>(*c, "btnOk").isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*c, "btnExcluir").isEnabled());
    EXPECT_FALSE(Find<QLabel>(*c, "lblIgnorados").isVisible());
    EXPECT_TRUE(state.arquivoPersonalizado.isEmpty());
}

TEST_F(ChooserTest, ListsThePrograms_PreviewsAndSelectsTheShownOne) {
    Gravar("Nasal", "Degrau nasal", kManha);
    Gravar("Arqueado", "Feixe arqueado", kManha.addSecs(60),
           {"-4%4", "4%4", "-4%-4", "9%9", "4%-4"}, {0, 1, 2, 4});
    // A file of only two lines cannot be read as a program; it is left out of the list and named
    // in the ignored label.
    db.Home().writeFile("Programas/Personalizado/quebrado.personal", "Quebrado\r\nx\r\n");
    auto c = Chooser();
    // The list follows the files' order, earliest save first, not the alphabetical order of the
    // names.
    EXPECT_EQ(Nomes(*c), (QStringList{"Nasal", "Arqueado"}));
    EXPECT_TRUE(Find<QLabel>(*c, "lblIgnorados").isVisible());
    EXPECT_TRUE(Rotulo(*c, "lblIgnorados").contains("quebrado.personal: o arquivo tem 2 linhas"));
    EXPECT_EQ(Rotulo(*c, "lblNome"), "Nasal");
    EXPECT_EQ(Rotulo(*c, "lblDescricao"), "Degrau nasal");
    EXPECT_EQ(Rotulo(*c, "lblTipo"), "nenhum");
    EXPECT_EQ(state.arquivoPersonalizado, "100624_090000.pontos");
    // Range, index and initial points come from what Gravar saved: range 30 and the default
    // initial indexes.
    EXPECT_EQ(state.faixaPersonalizado, 30);
    EXPECT_EQ(state.indicePersonalizado, 0);
    EXPECT_EQ(state.sementesPersonalizado, (std::array<int, 4>{0, 1, 3, 4}));
    // 4%4 is an initial point, 10%4 is not: s = 200 / 30 pixels per degree.
    EXPECT_EQ(QColor(c->Preview().pixel(227, 173)), QColor(Qt::red));
    EXPECT_EQ(QColor(c->Preview().pixel(267, 173)), QColor(Qt::white));
    EXPECT_EQ(QColor(c->Preview().pixel(265, 173)), QColor(Qt::black));

    // The arrow key shows the entry it moves to.
    auto& lista = Find<QListWidget>(*c, "lstBoxProgramas");
    lista.setFocus();
    // Moving with the keyboard updates the labels and the exam state as a click would.
    QTest::keyClick(&lista, Qt::Key_Down);
    EXPECT_EQ(Rotulo(*c, "lblNome"), "Arqueado");
    EXPECT_EQ(state.arquivoPersonalizado, "100624_090100.pontos");
    EXPECT_EQ(state.sementesPersonalizado, (std::array<int, 4>{0, 1, 2, 4}));
    // 9%9 is not an initial point, 4%-4 after it is.
    EXPECT_EQ(QColor(c->Preview().pixel(260, 140)), QColor(Qt::white));
    EXPECT_EQ(QColor(c->Preview().pixel(227, 227)), QColor(Qt::red));

    Click(*c, "btnOk");
    EXPECT_EQ(examesAbertos, 1);
    EXPECT_EQ(c->result(), QDialog::Accepted);
}

TEST_F(ChooserTest, FindsByNameThenDescription) {
    Gravar("Nasal", "Degrau", kManha);
    Gravar("Arqueado", "Bjerrum", kManha.addSecs(60));
    auto c = Chooser();
    // Search looks at the name, then at the description, without regard to case; an empty text
    // finds the first entry.
    const struct {
        const char* texto;
        const char* nome; // nullptr: not found
    } casos[] = {{"arq", "Arqueado"},
                 {"bjer", "Arqueado"},
                 {"", "Nasal"},
                 {"Deg", "Nasal"},
                 {"xyz", nullptr}};
    for (const auto& caso : casos) {
        // Each case starts from the second row, so a hit on Nasal shows the search did not just
        // keep the current row.
        Find<QListWidget>(*c, "lstBoxProgramas").setCurrentRow(1);
        Type(*c, "edtTxtLocalizar", caso.texto);
        Click(*c, "btnLocalizar");
        // The search field is emptied after every search, found or not.
        EXPECT_EQ(Text(*c, "edtTxtLocalizar"), "");
        if (caso.nome) {
            EXPECT_EQ(Rotulo(*c, "lblNome"), caso.nome) << caso.texto;
        } else {
            // Only the last case fails to match, so exactly one message has been collected by
            // then; the selection stays where it was.
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, "Registro não encontrado");
            EXPECT_EQ(messages.shown[0].caption, "BUSCA");
            EXPECT_EQ(Rotulo(*c, "lblNome"), "Arqueado");
        }
    }
}

// After the shown program is deleted, OK cannot start an exam on its missing file.
TEST_F(ChooserTest, DeletesBothFilesOnlyWhenConfirmed) {
    Gravar("Nasal", "", kManha);
    Gravar("Arqueado", "", kManha.addSecs(60));
    auto c = Chooser();
    // Answering No deletes nothing; both pairs, four files, remain.
    messages.answers = {Answer::No};
    Click(*c, "btnExcluir");
    EXPECT_EQ(Arquivos().size(), 4);
    EXPECT_EQ(messages.shown.last().text, "Deseja realmente excluir o programa selecionado?");
    EXPECT_EQ(messages.shown.last().icon, MessageService::Icon::Warning);

    // One confirmation is asked per deletion, so two answers are queued for the two clicks below.
    messages.answers = {Answer::Yes, Answer::Yes};
    Click(*c, "btnExcluir");
    // Deletion removes both files of the shown program and then shows the one left.
    EXPECT_EQ(Arquivos(), (QStringList{"100624_090100.personal", "100624_090100.pontos"}));
    EXPECT_EQ(Nomes(*c), QStringList{"Arqueado"});
    EXPECT_EQ(Rotulo(*c, "lblNome"), "Arqueado");
    Click(*c, "btnExcluir");
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_TRUE(Nomes(*c).isEmpty());
    // With nothing listed, OK and delete are disabled and the state names no file.
    EXPECT_FALSE(Find<QPushButton>(*c, "btnOk").isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*c, "btnExcluir").isEnabled());
    EXPECT_TRUE(state.arquivoPersonalizado.isEmpty());
}

// A points file that went after the list was read: OK refuses and lists again.
TEST_F(ChooserTest, OkRefusesAProgramWhoseFilesWent) {
    Gravar("Nasal", "", kManha);
    auto c = Chooser();
    // The points file is removed after the chooser has listed the program.
    QFile::remove(Pasta() + "/100624_090000.pontos");
    // OK checks the files again, refuses with a message naming the missing file, does not call the
    // callback and lists again, which now leaves the program out.
    Click(*c, "btnOk");
    EXPECT_EQ(examesAbertos, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("falta o arquivo de pontos 100624_090000.pontos"));
    EXPECT_TRUE(Nomes(*c).isEmpty());
    EXPECT_FALSE(Find<QPushButton>(*c, "btnOk").isEnabled());
}

// "Incluir" opens the editor; the program saved there is listed and shown.
TEST_F(ChooserTest, IncludeOpensTheEditorAndShowsTheNewProgram) {
    Gravar("Nasal", "", kManha);
    // The clock moved to the next day gives the editor's save its own file names.
    clock.set(kManha.addDays(1));
    auto c = Chooser();
    {
        auto editor = WhenModal<TfrmNovoProgPersonal>([this](TfrmNovoProgPersonal& e) {
            Click(e, "btnGerarGrid");
            Click(e, "btnProximo");
            for (QPoint p :
                 {QPoint(228, 174), QPoint(174, 174), QPoint(174, 228), QPoint(228, 228)})
                ClicarEm(Find(e, "imgPontos"), p);
            Type(e, "edtNome", "Grade seis");
            Click(e, "btnProximo");
        });
        Click(*c, "btnIncluir");
    }
    EXPECT_EQ(Nomes(*c), (QStringList{"Nasal", "Grade seis"}));
    EXPECT_EQ(Rotulo(*c, "lblNome"), "Grade seis");
    EXPECT_EQ(state.arquivoPersonalizado, "110624_090000.pontos");
    // The four clicks in quadrants 1, 2, 3 and 4 pick the first point of each, at indexes 0, 17,
    // 34 and 51 of the default cartesian grid.
    EXPECT_EQ(state.sementesPersonalizado, (std::array<int, 4>{0, 17, 34, 51}));

    // Cancelled in the editor: the program shown before stays shown.
    Find<QListWidget>(*c, "lstBoxProgramas").setCurrentRow(0);
    {
        auto editor = WhenModal<TfrmNovoProgPersonal>(
            [](TfrmNovoProgPersonal& e) { Click(e, "btnCancelar"); });
        Click(*c, "btnIncluir");
    }
    EXPECT_EQ(Rotulo(*c, "lblNome"), "Nasal");
}

namespace {

class LinkTest : public PersonalTest {};

} // namespace

// From the new-exam dialog: "Personalizado" turns the fluctuation off and OK goes through the
// chooser to the exam window, which runs the chosen program.
TEST_F(LinkTest, TheNewExamDialogOpensTheChooserThenTheExamWindow) {
    Gravar("Nasal", "", kManha);
    TNovoExame dlg(objects);
    dlg.Abrir(pacientes.first(), 101, "25/06/1950", "73", "Maria Aparecida Silva",
              QString::fromUtf8(DemoRows::kMedicos.first().nome));
    dlg.CarregarResponsaveis();
    Show(dlg);
    auto& programa = FindUsable<QComboBox>(dlg, "cbPrograma");
    programa.setFocus();
    // Moves through the program list by keys until the personal entry is current, which is what
    // switches the fluctuation off.
    while (programa.currentText() != "Personalizado")
        QTest::keyClick(&programa, Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>(dlg, "cbFlutuacao").currentText(), "Desligado");
    EXPECT_FALSE(Find<QComboBox>(dlg, "cbFlutuacao").isEnabled());

    QString arquivo;
    std::array<int, 4> sementes{};
    int programaExame = -1;
    {
        // The exam window's handler records the state the chooser handed over, then leaves the
        // exam, with a Yes queued for the confirmation that exit asks.
        auto janela = WhenModal<TfrmExameAndamento>([&](TfrmExameAndamento& j) {
            arquivo = j.Estado().arquivoPersonalizado;
            sementes = j.Estado().sementesPersonalizado;
            programaExame = j.Estado().exame.programa;
            messages.answers.push_back(Answer::Yes);
            Click(j, "spbSair");
        });
        auto escolha = WhenModal<TfrmProgPersonal>([](TfrmProgPersonal& c) {
            EXPECT_EQ(Find<QLabel>(c, "lblNome").text(), "Nasal");
            Click(c, "btnOk");
        });
        Click(dlg, "btnOk");
    }
    // The exam runs program number 6 on the points file and initial indexes of the chosen program.
    EXPECT_EQ(programaExame, 6);
    EXPECT_EQ(arquivo, "100624_090000.pontos");
    EXPECT_EQ(sementes, (std::array<int, 4>{0, 1, 3, 4}));
}

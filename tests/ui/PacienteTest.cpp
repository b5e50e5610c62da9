/*
 * Drives the patient registration screen and the patient search dialog through their widgets,
 * checking modes, field checks, saving, deleting, sorting, age refresh and searching against the
 * demo rows in DemoRows::kPacientes. PacienteScreenTest opens a fresh TfrmCadastroPaciente on the
 * fixture's shared objects for each test. Its helpers read the grid model, query the PACIENTE
 * table through a second dataset of dm(), and fill the edit fields. LocalizarPacienteTest shows a
 * TLocalizarPaciente on the same objects. Questions and errors land in the fixture's message
 * recorder, whose shown list is cleared before each step that checks its texts.
 */
#include "UiFixture.h"

#include "records/TBDate.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/TLocalizarPaciente.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/common/TDBGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

using namespace GuiDriver;

namespace {

// The names in a patient grid, top to bottom.
QStringList gridNames(TDBGrid& grid) {
    // A model that loads lazily reports only the rows it has fetched, so fetchMore runs until
    // canFetchMore is false before rowCount is read. Column 1 is the name column, titled "Nome do
    // Paciente".
    QAbstractItemModel& model = *grid.model();
    while (model.canFetchMore({}))
        model.fetchMore({});
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 1).data().toString();
    return names;
}

// The sort ignores case, so "SILVANA" sorts as if written in lower case. Descending order is the
// ascending result reversed: {"b", "A", "c"} becomes A, b, c, and with descending it becomes c, b,
// A.
QStringList sorted(QStringList names, bool descending = false) {
    names.sort(Qt::CaseInsensitive);
    if (descending)
        std::reverse(names.begin(), names.end());
    return names;
}

// Returns the names in kPacientes order, decoded as UTF-8 because some of them are accented, such
// as "Antônio".
QStringList demoNames() {
    QStringList names;
    for (const DemoRows::Paciente& p : DemoRows::kPacientes)
        names << QString::fromUtf8(p.nome);
    return names;
}

} // namespace

// Each test starts with the registration screen already open in browsing mode, built in the
// constructor.
class PacienteScreenTest : public UiTest {
protected:
    PacienteScreenTest() { Abrir(); }

    // make_unique builds the new screen before the assignment destroys the old one. Tests call
    // this again to reopen the screen after it closes.
    void Abrir() {
        tela = std::make_unique<TfrmCadastroPaciente>(objects);
        Show(*tela);
    }
    TfrmCadastroPaciente& w() { return *tela; }
    TDBGrid& grid() { return Find<TDBGrid>(w(), "dbgPaciente"); }
    // This is the dataset behind the grid. AsInteger and AsString read its current row, which is
    // the patient the screen shows.
    TDataSet& lista() { return dm().IBQueryPaciente; }
    // The stored CPF of the patient with that record number; null when there is none.
    QString cpfDaFicha(int ficha) {
        // Uses a dataset other than lista(), so the grid's current row stays where it is. The
        // dataset is closed after reading so the next helper can set new SQL on it.
        TDataSet& ops = dm().IBQueryPacienteOperation;
        ops.SetSQL("SELECT CPF FROM PACIENTE WHERE NUMFICHA = :f");
        ops.SetParam("f", ficha);
        ops.Open();
        // An empty result gives a null QString, which the delete check tells apart from a stored
        // CPF.
        const QString cpf = ops.IsEmpty() ? QString() : ops.AsString("CPF");
        ops.Close();
        return cpf;
    }
    // Counts the table rather than the grid, so the number does not depend on filtering or sort
    // order. Tests compare it with kPacientes.size() to prove that no row was added or removed.
    int totalPacientes() {
        TDataSet& ops = dm().IBQueryPacienteOperation;
        ops.SetSQL("SELECT COUNT(*) AS N FROM PACIENTE");
        ops.Open();
        const int n = ops.AsInteger("N");
        ops.Close();
        return n;
    }
    // The fields are filled in screen order: record number, name, birth date, CPF.
    void Preencher(const QString& ficha, const QString& nome, const QString& nascimento,
                   const QString& cpf) {
        Type(w(), "txtNumFicha", ficha);
        Type(w(), "txtNome", nome);
        Type(w(), "txtDataNascimento", nascimento);
        Type(w(), "txtCPF", cpf);
    }
    // ASSERT_GE ends the test if the name is not in the grid. Clicking the centre of the name cell
    // makes that row, and so that patient, current.
    void IrPara(const QString& nome) {
        const int row = int(gridNames(grid()).indexOf(nome));
        ASSERT_GE(row, 0) << nome.toStdString();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid().visualRect(grid().model()->index(row, 1)).center());
    }
    // Enabled widgets are listed in the fixed order of this array, so expected lists must use the
    // same order.
    QStringList camposHabilitados() {
        QStringList on;
        for (const char* n :
             {"btnNovo", "btnEditar", "btnApagar", "btnAtualizar", "btnLocalizar", "btnCancelar",
              "btnExames", "txtNumFicha", "txtNome", "txtDataNascimento", "txtCPF", "dbgPaciente"})
            if (Find<QWidget>(w(), n).isEnabled())
                on << n;
        return on;
    }

    // Owns the screen. reset() destroys it when a test must change settings before the next
    // opening.
    std::unique_ptr<TfrmCadastroPaciente> tela;
};

TEST_F(PacienteScreenTest, OpensBrowsingWithTheFirstPatientInTheFields) {
    EXPECT_EQ(w().windowTitle(), "Pacientes");
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Navegando);
    // The screen opens on record 101, and the objects' current patient is the fixture's first
    // patient.
    EXPECT_EQ(Text(w(), "txtNumFicha"), "101");
    EXPECT_EQ(Text(w(), "txtNome"), "Maria Aparecida Silva");
    EXPECT_EQ(Text(w(), "txtDataNascimento"), "25/06/1950");
    EXPECT_EQ(Text(w(), "txtCPF"), "52998224725");
    // The age label shows the stored IDADE of the current row, not an age computed on the screen.
    EXPECT_EQ(Find<QLabel>(w(), "lblIdade").text(), QString::number(lista().AsInteger("IDADE")));
    QStringList titles;
    for (int c = 0; c < grid().model()->columnCount(); ++c)
        titles << grid().model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              QStringList({"Nº Ficha", "Nome do Paciente", "Dt. Nascimento", "CPF", "Idade"}));
    // The grid starts unfiltered, with one row for each demo patient.
    EXPECT_EQ(gridNames(grid()).size(), DemoRows::kPacientes.size());
    EXPECT_EQ(objects.PacienteAtual()->GetID(), pacientes.first());
}

TEST_F(PacienteScreenTest, LayoutFollowsTheMode) {
    // Browsing and editing enable disjoint sets of widgets. The grid itself is usable only while
    // browsing.
    const QStringList navegacao = {"btnNovo",      "btnEditar", "btnApagar",
                                   "btnLocalizar", "btnExames", "dbgPaciente"};
    const QStringList edicao = {"btnAtualizar", "btnCancelar",       "txtNumFicha",
                                "txtNome",      "txtDataNascimento", "txtCPF"};
    EXPECT_EQ(camposHabilitados(), navegacao);
    Click(w(), "btnNovo");
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NovoPaciente);
    EXPECT_EQ(camposHabilitados(), edicao);
    EXPECT_TRUE(Text(w(), "txtNome").isEmpty());
    EXPECT_TRUE(Find<QLabel>(w(), "lblIdade").text().isEmpty());
    // A new patient leaves the date field showing its empty mask, not an empty string.
    EXPECT_EQ(Find<QLineEdit>(w(), "txtDataNascimento").displayText(), "  /  /    ");
    Click(w(), "btnCancelar");
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Navegando);
    EXPECT_EQ(camposHabilitados(), navegacao);
    // Cancelling reloads the current patient's stored values into the fields.
    EXPECT_EQ(Text(w(), "txtNome"), "Maria Aparecida Silva");
    Click(w(), "btnEditar");
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Editando);
    EXPECT_EQ(camposHabilitados(), edicao);
    EXPECT_EQ(Text(w(), "txtNome"), "Maria Aparecida Silva");
}

TEST_F(PacienteScreenTest, FieldChecksStopAtTheFirstFailure) {
    struct Case {
        const char* ficha;
        const char* nome;
        const char* nascimento;
        const char* cpf;
        const char* message;
        const char* focus;
    };
    const char* const kFicha = "Número de ficha inválido. Seu valor deve ser numérico!";
    const char* const kFichaPositiva =
        "Número de ficha inválido. Seu valor deve ser um número maior que zero!";
    const char* const kData = "Data de nascimento inválida!";
    // Each case breaks one field and any fields after it, so only the first check may report. In
    // the case with an empty name, the date "31/02/1950" and the CPF "1" are also invalid, yet
    // only the name message is expected. "42 " with a trailing blank fails as non-numeric, while
    // the save test below accepts " 42" with a leading blank. "0" and "-7" are numeric but not
    // positive.
    const Case cases[] = {
        {"4a", "Pedro Nunes", "01/02/1950", "1", kFicha, "txtNumFicha"},
        {"", "Pedro Nunes", "01/02/1950", "1", kFicha, "txtNumFicha"},
        {"42 ", "Pedro Nunes", "01/02/1950", "1", kFicha, "txtNumFicha"},
        {"0", "Pedro Nunes", "01/02/1950", "12345678909", kFichaPositiva, "txtNumFicha"},
        {"-7", "Pedro Nunes", "01/02/1950", "12345678909", kFichaPositiva, "txtNumFicha"},
        {"42", "", "31/02/1950", "1", "Você deve inserir um nome para o paciente!", "txtNome"},
        {"42", "Pedro\tNunes", "01/02/1950", "12345678909",
         "O nome do paciente contém caracteres inválidos!", "txtNome"},
        {"42", "Pedro Nunes", "31/02/1950", "1", kData, "txtDataNascimento"},
        {"42", "Pedro Nunes", "01/02/19", "1", kData, "txtDataNascimento"},
        {"42", "Pedro Nunes", "31/12/1899", "12345678909", kData, "txtDataNascimento"},
        {"42", "Pedro Nunes", "01/02/1950", "", "CPF inválido!", "txtCPF"},
        {"42", "Pedro Nunes", "01/02/1950", "1234567890", "CPF inválido!", "txtCPF"},
        {"42", "Pedro Nunes", "01/02/1950", "123.456.789", "CPF inválido!", "txtCPF"},
    };
    Click(w(), "btnNovo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.shown.clear();
        // An empty name is typed here; the real name is then set directly on the next line.
        Preencher(c.ficha, "", c.nascimento, c.cpf);
        // A control character cannot be typed; it arrives pasted.
        Find<QLineEdit>(w(), "txtNome").setText(QString::fromUtf8(c.nome));
        Click(w(), "btnAtualizar");
        // ASSERT rather than EXPECT, so that shown[0] below is read only when exactly one message
        // exists.
        ASSERT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages.shown[0].caption, "VZ800");
        EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::None);
        EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NovoPaciente);
        EXPECT_EQ(Text(w(), "txtNome"), QString::fromUtf8(c.nome));
        // Focus moves to the field that failed.
        EXPECT_EQ(QApplication::focusWidget(), &Find<QWidget>(w(), c.focus));
    }
    // No failed attempt stored a row.
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());
}

TEST_F(PacienteScreenTest, APatientObjectRefusalAbandonsTheEdit) {
    // Born this year (the clock stands on 10/06/2024), last year in a later month, or in the
    // future: under one year old by the month rule.
    for (const char* nascimento : {"01/01/2024", "01/07/2023", "05/03/2031"}) {
        SCOPED_TRACE(nascimento);
        messages.shown.clear();
        Click(w(), "btnNovo");
        Preencher("42", "Bebê Nunes", nascimento, "12345678909");
        Click(w(), "btnAtualizar");
        EXPECT_EQ(messages.texts(), QStringList{"Dados incorretos do paciente."});
        // A refusal leaves new-patient mode for NavegandoAposGravar and shows the current patient,
        // Maria, again. Novo is enabled again, so the next case can click it.
        EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NavegandoAposGravar);
        EXPECT_TRUE(Find<QWidget>(w(), "btnNovo").isEnabled());
        EXPECT_EQ(Text(w(), "txtNome"), "Maria Aparecida Silva");
    }
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());
}

TEST_F(PacienteScreenTest, ANewPatientWithATakenRecordNumberStaysNew) {
    Click(w(), "btnNovo");
    // Record number 123 already belongs to a demo patient, Antônio Ferreira Lima.
    Preencher("123", "Pedro Nunes", "01/02/1950", "12345678909");
    Click(w(), "btnAtualizar");
    EXPECT_EQ(messages.texts(), QStringList{"Já existe paciente com ficha: 123"});
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NovoPaciente);
    EXPECT_TRUE(Find<QWidget>(w(), "btnAtualizar").isEnabled());
    EXPECT_EQ(Text(w(), "txtNumFicha"), "123");
    EXPECT_EQ(Text(w(), "txtNome"), "Pedro Nunes");
    // The typed values stay on screen, and focus returns to the record number field for
    // correction.
    EXPECT_EQ(QApplication::focusWidget(), &Find<QWidget>(w(), "txtNumFicha"));
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());
}

TEST_F(PacienteScreenTest, ASavedPatientIsTheOneShownEditedAndDeletedNext) {
    Click(w(), "btnNovo");
    // The leading blank is accepted, and the field later reads back as "42".
    Preencher(" 42", "Pedro Nunes", "01/02/1950", "12345678909");
    Click(w(), "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NavegandoAposGravar);
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size() + 1);
    const QStringList names = gridNames(grid());
    // The new name takes its place among the demo names in name order.
    EXPECT_EQ(names, sorted(demoNames() << "Pedro Nunes"));
    // The saved patient is the current row, its stored values in the fields.
    EXPECT_EQ(lista().AsString("NOME"), "Pedro Nunes");
    EXPECT_EQ(grid().currentIndex().row(), names.indexOf("Pedro Nunes"));
    EXPECT_EQ(Text(w(), "txtNumFicha"), "42");
    EXPECT_EQ(Text(w(), "txtNome"), "Pedro Nunes");
    EXPECT_EQ(Text(w(), "txtCPF"), "12345678909");
    // Age worked out on the test clock, 10/06/2024: 2024 − 1950 = 74, and the birthday on 01/02
    // has already passed.
    EXPECT_EQ(Find<QLabel>(w(), "lblIdade").text(), "74");

    // "Editar" at once changes that patient and nobody else: the last name of the list, which
    // used to be current here, keeps its record.
    Click(w(), "btnEditar");
    EXPECT_EQ(Text(w(), "txtNome"), "Pedro Nunes");
    Type(w(), "txtCPF", "98765432100");
    Click(w(), "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(cpfDaFicha(42), "98765432100");
    EXPECT_EQ(cpfDaFicha(105), "28625587887"); // SILVANA Costa Ribeiro, last by name
    EXPECT_EQ(Text(w(), "txtCPF"), "98765432100");

    // "Apagar" deletes the patient shown.
    Click(w(), "btnApagar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    // A null result means no row with record number 42 is left.
    EXPECT_TRUE(cpfDaFicha(42).isNull());
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());
}

TEST_F(PacienteScreenTest, EscOrCloseAsksBeforeDiscardingAPatientBeingTyped) {
    Click(w(), "btnNovo");
    Preencher("42", "Pedro Nunes", "01/02/1950", "12345678909");
    const QString pergunta = "Descartar os dados do paciente que estão sendo digitados?";
    // Each question takes the next answer from the queue. No keeps the form open with the typed
    // values.
    messages.answers = {MessageService::Answer::No};
    QTest::keyClick(&w(), Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{pergunta});
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NovoPaciente);
    EXPECT_EQ(Text(w(), "txtNome"), "Pedro Nunes");

    // close() and btnFechar each ask once, so two No answers are needed. Together with the Esc
    // question, that makes three questions in all.
    messages.answers = {MessageService::Answer::No, MessageService::Answer::No};
    w().close();
    EXPECT_TRUE(w().isVisible());
    Click(w(), "btnFechar");
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(messages.texts(), QStringList({pergunta, pergunta, pergunta}));
    messages.answers = {MessageService::Answer::Yes};
    w().close();
    EXPECT_FALSE(w().isVisible());
    // Discarding the typed values saved nothing.
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());

    // Browsing, and editing, the same way: browsing closes without a word.
    messages.shown.clear();
    // The earlier screen is closed, so a new one is opened for each remaining case.
    Abrir();
    Click(w(), "btnEditar");
    messages.answers = {MessageService::Answer::Yes};
    QTest::keyClick(&w(), Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{pergunta});
    EXPECT_FALSE(w().isVisible());
    Abrir();
    messages.shown.clear();
    w().close();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Renaming must keep the same row ID, pacientes[2], current even though the name moves the row to
// a new place in the grid.
TEST_F(PacienteScreenTest, EditingKeepsTheEditedPatientCurrent) {
    IrPara("Antônio Ferreira Lima");
    Click(w(), "btnEditar");
    // The own record number, typed again with a blank, is not someone else's.
    Type(w(), "txtNumFicha", " 123");
    Type(w(), "txtNome", "Zacarias Ferreira Lima");
    Click(w(), "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::NavegandoAposGravar);
    EXPECT_EQ(lista().AsInteger("ID"), pacientes[2]);
    EXPECT_EQ(Text(w(), "txtNome"), "Zacarias Ferreira Lima");
    EXPECT_EQ(grid().currentIndex().row(), gridNames(grid()).indexOf("Zacarias Ferreira Lima"));

    Click(w(), "btnEditar");
    // Record number 101 belongs to Maria, so the save is refused and the screen stays in edit
    // mode.
    Type(w(), "txtNumFicha", "101");
    Click(w(), "btnAtualizar");
    EXPECT_EQ(messages.texts(), QStringList{"Já existe paciente com ficha: 101"});
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Editando);

    messages.shown.clear();
    // A free number saves on the same row: its ID is unchanged and NUMFICHA becomes 777.
    Type(w(), "txtNumFicha", "777");
    Click(w(), "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(lista().AsInteger("ID"), pacientes[2]);
    EXPECT_EQ(lista().AsInteger("NUMFICHA"), 777);
}

TEST_F(PacienteScreenTest, OnlyAPatientWithoutExamsIsDeleted) {
    // Maria has the demo exam.
    Click(w(), "btnApagar");
    EXPECT_EQ(messages.texts(),
              QStringList{"Existem exames relacionados a este paciente! Exclua-os antes de "
                          "apagá-lo!"});
    // After the refusal the mode stays Apagando, and no row is removed.
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Apagando);
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size());

    messages.shown.clear();
    IrPara("José Carlos Pereira");
    Click(w(), "btnApagar");
    // A patient with no exams is deleted without any confirmation question.
    EXPECT_TRUE(messages.shown.isEmpty()) << "deleted without a question";
    EXPECT_EQ(totalPacientes(), DemoRows::kPacientes.size() - 1);
    EXPECT_FALSE(gridNames(grid()).contains("José Carlos Pereira"));
    // After the delete, the first patient in name order becomes current.
    EXPECT_EQ(Text(w(), "txtNome"), sorted(demoNames()).first());
}

TEST_F(PacienteScreenTest, ClickingAColumnTitleSortsDescendingThenAscending) {
    const int nome = 1;
    // Emitting the header signal directly stands in for a click on the title. The list starts in
    // ascending name order, so the first click turns it descending.
    grid().horizontalHeader()->sectionClicked(nome);
    EXPECT_EQ(gridNames(grid()), sorted(demoNames(), true));
    EXPECT_EQ(Text(w(), "txtNome"), sorted(demoNames(), true).first());
    grid().horizontalHeader()->sectionClicked(nome);
    EXPECT_EQ(gridNames(grid()), sorted(demoNames()));
    // Each column keeps its own direction.
    grid().horizontalHeader()->sectionClicked(0);
    // After the first click on the record number column, the current row is record 123.
    EXPECT_EQ(lista().AsInteger("NUMFICHA"), 123);
}

TEST_F(PacienteScreenTest, ANewDayRefreshesEveryAge) {
    // The server computes ages on its own date.
    const QDate hoje = QDate::currentDate();
    struct Case {
        QString ultimoAcesso;
        bool refresh;
    };
    // Three cases: the stored last access is the clock's day, so no refresh; the day before, so a
    // refresh; or unparsable text, which also refreshes.
    for (const Case& c :
         {Case{"10/06/2024", false}, Case{"09/06/2024", true}, Case{"error", true}}) {
        SCOPED_TRACE(c.ultimoAcesso.toStdString());
        // The screen is destroyed before the setting is rewritten and reloaded, so the next Abrir
        // starts from the new value.
        tela.reset();
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, c.ultimoAcesso,
                                "DataUltimoAcesso", "SYSTEM");
        objects.LoadSettings();
        // Ages that no calendar gives, to see whether they are recomputed.
        TDataSet& ops = dm().IBQueryPacienteOperation;
        // Every age is set to 1, a value no real birth date gives on this clock, so any
        // recomputation shows.
        ops.SetSQL("UPDATE PACIENTE SET IDADE = 1");
        ops.ExecSQL();
        // The list is reopened so it reads the ages just overwritten.
        lista().Open();
        Abrir();
        lista().First();
        const QDate nascimento = lista().AsDate("DATANASCIMENTO");
        // When the ages are refreshed, the first row must match TBDate::IdadeEm for its birth date
        // on today's date; otherwise the forced 1 must remain.
        EXPECT_EQ(lista().AsInteger("IDADE"), c.refresh ? TBDate::IdadeEm(nascimento, hoje) : 1);
        // The day is remembered: a later opening that day, even after a restart, walks over
        // nobody.
        EXPECT_EQ(LastAccess(), "10/06/2024");
        for (bool restart : {false, true}) {
            // The same day is now stored, so reopening the screen, with or without reloading
            // settings, must leave the forced ages alone.
            tela.reset();
            if (restart)
                objects.LoadSettings();
            ops.SetSQL("UPDATE PACIENTE SET IDADE = 1");
            ops.ExecSQL();
            lista().Open();
            Abrir();
            lista().First();
            EXPECT_EQ(lista().AsInteger("IDADE"), 1) << "restart " << restart;
        }
    }
}

class LocalizarPacienteTest : public UiTest {
protected:
    // The dialog is a member built from objects in the initializer list. NovoPaciente runs on
    // objects before the dialog is shown.
    LocalizarPacienteTest() : busca(objects) {
        objects.NovoPaciente();
        Show(busca);
    }
    TDBGrid& grid() { return Find<TDBGrid>(busca, "DBGrid1"); }
    void Escolher(const char* radio) { Find<QRadioButton>(busca, radio).click(); }

    TLocalizarPaciente busca;
};

TEST_F(LocalizarPacienteTest, TypingANameSearchesAtOnce) {
    EXPECT_EQ(busca.windowTitle(), "Localiza Paciente");
    EXPECT_TRUE(Find<QRadioButton>(busca, "rbNome").isChecked());
    // Matching ignores case and works on parts of names: "silva" finds both "Silva" and "SILVANA".
    Type(busca, "txtLocalizar", "silva");
    EXPECT_EQ(sorted(gridNames(grid())),
              QStringList({"Maria Aparecida Silva", "SILVANA Costa Ribeiro"}));
    EXPECT_TRUE(messages.shown.isEmpty());
    Type(busca, "txtLocalizar", "xyz");
    // last() is used because the typing may record more than one message.
    EXPECT_EQ(messages.texts().last(), "Nenhum registro encontrado!");
    EXPECT_TRUE(gridNames(grid()).isEmpty());
}

TEST_F(LocalizarPacienteTest, LocalizarSearchesByTheChosenField) {
    struct Case {
        const char* radio;
        const char* texto;
        QStringList found;
        const char* message;
    };
    const Case cases[] = {
        {"rbNumFicha", "123", {"Antônio Ferreira Lima"}, nullptr},
        {"rbNumFicha", "12a", {}, "O número de ficha deve ser número inteiro ..."},
        {"rbNumFicha", "999", {}, "Nenhum registro encontrado!"},
        {"rbDataNascimento", "25/06/1950", {"Maria Aparecida Silva"}, nullptr},
        {"rbDataNascimento",
         "25-06-1950",
         {},
         "Nenhum paciente foi encontrado .... Verifica os dados de entrada .."},
        {"rbCPF", "39053344705", {"Antônio Ferreira Lima"}, nullptr},
        {"rbCPF", "00000000000", {}, "Nenhum registro encontrado!"},
        {"rbNome", "ANA", {"Ana Beatriz Souza", "SILVANA Costa Ribeiro"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " " + c.texto);
        Escolher(c.radio);
        // Text is typed before the messages are cleared, so only what the button click reports is
        // checked.
        Type(busca, "txtLocalizar", QString::fromUtf8(c.texto));
        messages.shown.clear();
        Click(busca, "btnLocalizar");
        EXPECT_EQ(messages.texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        // The grid is checked only when patients are expected or the "nothing found" message
        // appears. For rejected input, such as "12a" or a date with dashes, the grid contents are
        // not checked.
        if (!c.found.isEmpty() || QByteArray(c.message).startsWith("Nenhum registro")) {
            EXPECT_EQ(sorted(gridNames(grid())), c.found);
        }
    }
}

TEST_F(LocalizarPacienteTest, OtherChoicesListEveryoneWhileTypingAndNeedAText) {
    Escolher("rbCPF");
    // With a choice other than name, typing does not filter the list. The grid still lists every
    // patient in name order.
    Type(busca, "txtLocalizar", "529");
    EXPECT_EQ(gridNames(grid()), sorted(demoNames()));
    Type(busca, "txtLocalizar", "");
    messages.shown.clear();
    // Clicking with an empty text reports nothing and leaves the full list in place.
    Click(busca, "btnLocalizar");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(gridNames(grid()), sorted(demoNames()));
}

TEST_F(LocalizarPacienteTest, ADoubleClickChoosesThatRowsPatientAndCloses) {
    Type(busca, "txtLocalizar", "ana");
    const QStringList names = gridNames(grid());
    ASSERT_EQ(names.size(), 2);
    const QModelIndex segunda = grid().model()->index(1, 1);
    const QPoint at = grid().visualRect(segunda).center();
    // The single click selects the second row, and the double click on it accepts the dialog.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(busca.isVisible());
    EXPECT_EQ(busca.result(), QDialog::Accepted);
    // The chosen row's patient becomes the objects' current patient.
    EXPECT_EQ(objects.PacienteAtual()->GetNome(), names[1]);
}

TEST_F(PacienteScreenTest, LocalizarLeavesTheChosenPatientCurrentInTheFullList) {
    // The handler runs when the search dialog goes modal. It searches for "Francisca" and
    // double-clicks the first result.
    const auto busca = WhenModal<TLocalizarPaciente>([](TLocalizarPaciente& dialog) {
        Type(dialog, "txtLocalizar", "Francisca");
        auto& g = Find<TDBGrid>(dialog, "DBGrid1");
        const QPoint at = g.visualRect(g.model()->index(0, 1)).center();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    Click(w(), "btnLocalizar");
    EXPECT_EQ(w().Modo(), TfrmCadastroPaciente::Localizando);
    EXPECT_EQ(Text(w(), "txtNome"), "Francisca Oliveira Santos");
    // After the search, the screen shows the full list again, not only the match, and the chosen
    // patient, pacientes[5], is the current row.
    EXPECT_EQ(gridNames(grid()).size(), DemoRows::kPacientes.size());
    EXPECT_EQ(lista().AsInteger("ID"), pacientes[5]);
}

/*
 * Tests the doctor registration screen against the demonstration database. The fixture shows the
 * screen, selects grid rows by clicking them as an operator would, and checks results by querying
 * the MEDICO table directly instead of trusting the widgets. The tests cover the screen's modes,
 * refusal of an empty name, editing, an edit made while another connection deletes a row, the Esc
 * confirmation, and deletion refused for a doctor linked to an exam.
 */
#include "UiFixture.h"

#include "records/TBMedico.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "ui/cadastros/TfrmCadastroMedico.h"
#include "ui/common/TDBGrid.h"

#include <memory>

using namespace GuiDriver;

class MedicoScreenTest : public UiTest {
protected:
    // objects belongs to the base fixture, so it already exists when tela is built here.
    MedicoScreenTest() : tela(objects) { Show(tela); }

    TDataSet& lista() { return dm().IBQueryMedico; }
    // Reads names from the table rather than the grid. It shares IBQueryMedicoOperation with
    // crmDe, so each helper sets its own SQL and closes the query before returning.
    QStringList nomes() {
        TDataSet& ops = dm().IBQueryMedicoOperation;
        ops.SetSQL("SELECT NOME FROM MEDICO ORDER BY NOME");
        ops.Open();
        QStringList out;
        for (; !ops.Eof(); ops.Next())
            out << ops.AsString("NOME");
        ops.Close();
        return out;
    }
    // Compares column 0 text and clicks the centre of that cell in the viewport. FAIL ends only
    // this helper, so the calling test goes on with the current row unchanged.
    void IrPara(const QString& nome) {
        auto& grid = Find<TDBGrid>(tela, "DBGrid1");
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            const QModelIndex at = grid.model()->index(row, 0);
            if (at.data().toString() == nome) {
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                                  grid.visualRect(at).center());
                return;
            }
        }
        FAIL() << "no doctor " << nome.toStdString();
    }
    QString crmDe(const QString& nome) {
        TDataSet& ops = dm().IBQueryMedicoOperation;
        ops.SetSQL("SELECT CRM FROM MEDICO WHERE NOME = :n");
        ops.SetParam("n", nome);
        ops.Open();
        const QString crm = ops.AsString("CRM");
        ops.Close();
        return crm;
    }
    int idDe(const QString& nome) { return TBMedico(dm()).GetIDByNome(nome); }
    // Edit mode requires all five conditions at once: the name, CRM and save controls are enabled,
    // while the new button and the grid are disabled so the row cannot change mid-edit.
    bool editavel() {
        return Find<QWidget>(tela, "txtNome").isEnabled() &&
               Find<QWidget>(tela, "txtCRM").isEnabled() &&
               Find<QWidget>(tela, "btnAtualizar").isEnabled() &&
               !Find<QWidget>(tela, "btnNovo").isEnabled() &&
               !Find<QWidget>(tela, "DBGrid1").isEnabled();
    }

    TfrmCadastroMedico tela;
};

TEST_F(MedicoScreenTest, OpensOnTheFirstDoctorWithTheFieldsLocked) {
    EXPECT_EQ(tela.windowTitle(), "Cadastro Médico");
    EXPECT_EQ(tela.Modo(), TfrmCadastroMedico::Navegando);
    EXPECT_EQ(Text(tela, "txtNome"), "Dra. Helena Martins");
    EXPECT_EQ(Text(tela, "txtCRM"), "52123456");
    EXPECT_FALSE(Find<QWidget>(tela, "txtNome").isEnabled());
    EXPECT_FALSE(Find<QWidget>(tela, "btnCancelar").isEnabled());
    IrPara("Dr. Ricardo Alves");
    EXPECT_EQ(Text(tela, "txtCRM"), "35987654");
}

TEST_F(MedicoScreenTest, ANewDoctorIsSavedAndAnEmptyNameRefused) {
    Click(tela, "btnNovo");
    EXPECT_TRUE(editavel());
    EXPECT_TRUE(Text(tela, "txtNome").isEmpty());
    // Saving with the name still empty must show the error, stay in NovoMedico and add no row.
    Click(tela, "btnAtualizar");
    EXPECT_EQ(messages.texts(), QStringList{"ERROR!!! Campo \"nome\" vazio. Digite um nome"});
    EXPECT_EQ(tela.Modo(), TfrmCadastroMedico::NovoMedico);
    EXPECT_EQ(nomes().size(), DemoRows::kMedicos.size());

    // Cleared so that the isEmpty checks below see only messages raised from here on.
    messages.shown.clear();
    Type(tela, "txtNome", "Dr. Paulo Mendes");
    Click(tela, "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty());
    // After a save the screen enters NavegandoAposGravar rather than Navegando.
    EXPECT_EQ(tela.Modo(), TfrmCadastroMedico::NavegandoAposGravar);
    EXPECT_TRUE(nomes().contains("Dr. Paulo Mendes"));
    EXPECT_FALSE(editavel());
    // The saved doctor is the current row and the one shown; "Editar" at once changes that
    // doctor, never the first of the list.
    EXPECT_EQ(lista().AsString("NOME"), "Dr. Paulo Mendes");
    EXPECT_EQ(Text(tela, "txtNome"), "Dr. Paulo Mendes");
    Click(tela, "btnEditar");
    Type(tela, "txtCRM", "77001");
    Click(tela, "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(crmDe("Dr. Paulo Mendes"), "77001");
    EXPECT_EQ(crmDe("Dra. Helena Martins"), "52123456");
    // One doctor was inserted and one was edited, so the count grows by exactly one.
    EXPECT_EQ(nomes().size(), DemoRows::kMedicos.size() + 1);
}

TEST_F(MedicoScreenTest, AnEditReturnsToTheEditedDoctorWhereverTheListPutsIt) {
    TBMedico outro(dm());
    // This extra doctor's CRM "1" is checked at the end to show that the update reached no row
    // other than the edited one.
    ASSERT_TRUE(outro.ValidateMedico("Dr. Zeca Prado", "1"));
    outro.SaveNewMedico();
    // Reopened so that the grid lists the doctor just inserted.
    lista().Open();
    IrPara("Dra. Luísa Campos"); // third row of four
    Click(tela, "btnEditar");
    // Meanwhile another workstation deletes a doctor listed before her: the row she stood on
    // now holds the next doctor.
    {
        // A second connection to the same database file stands for the other workstation.
        // ConnectDatabase returns 0 on success.
        TDMVovaveruze estacao;
        ASSERT_EQ(estacao.ConnectDatabase(db.Path()), 0);
        TBMedico medico(estacao);
        medico.RefreshMedicos();
        ASSERT_TRUE(medico.GotoID(idDe("Dr. Ricardo Alves")));
        medico.DeleteMedico();
    }
    Type(tela, "txtCRM", "44002");
    Click(tela, "btnAtualizar");
    // After the save the current row is found again by doctor, not by position, even though the
    // rows have shifted.
    EXPECT_EQ(lista().AsString("NOME"), "Dra. Luísa Campos");
    EXPECT_EQ(Text(tela, "txtNome"), "Dra. Luísa Campos");
    EXPECT_EQ(Text(tela, "txtCRM"), "44002");
    EXPECT_EQ(crmDe("Dr. Zeca Prado"), "1");
}

TEST_F(MedicoScreenTest, EscAsksBeforeDiscardingADoctorBeingTyped) {
    const QString pergunta = "Descartar os dados do médico que estão sendo digitados?";
    Click(tela, "btnNovo");
    Type(tela, "txtNome", "Dr. Paulo Mendes");
    // Answers are used in order. No keeps the screen open with the typed name, and the Yes given
    // on close discards it, so the question appears twice.
    messages.answers = {MessageService::Answer::No};
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(Text(tela, "txtNome"), "Dr. Paulo Mendes");
    messages.answers = {MessageService::Answer::Yes};
    tela.close();
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(messages.texts(), QStringList({pergunta, pergunta}));
    EXPECT_FALSE(nomes().contains("Dr. Paulo Mendes"));

    // Shown again with nothing being typed, the close button closes the screen without any
    // question.
    Show(tela);
    messages.shown.clear();
    Click(tela, "btnFechar");
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MedicoScreenTest, EditingUpdatesTheCurrentDoctor) {
    IrPara("Dr. Ricardo Alves");
    Click(tela, "btnEditar");
    EXPECT_TRUE(editavel());
    EXPECT_EQ(Text(tela, "txtNome"), "Dr. Ricardo Alves");
    Type(tela, "txtCRM", "35000001");
    Click(tela, "btnAtualizar");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(lista().AsString("NOME"), "Dr. Ricardo Alves");
    EXPECT_EQ(lista().AsString("CRM"), "35000001");
    EXPECT_EQ(nomes().size(), DemoRows::kMedicos.size());

    Click(tela, "btnEditar");
    Type(tela, "txtNome", "Dr. Ricardo A. Alves");
    // Cancel restores the stored name and returns to Navegando.
    Click(tela, "btnCancelar");
    EXPECT_EQ(tela.Modo(), TfrmCadastroMedico::Navegando);
    EXPECT_EQ(Text(tela, "txtNome"), "Dr. Ricardo Alves");
}

TEST_F(MedicoScreenTest, ADoctorLinkedToAnExamIsNotDeleted) {
    // Dra. Helena is responsible for the demo exam.
    IrPara("Dra. Helena Martins");
    Click(tela, "btnApagar");
    EXPECT_EQ(messages.texts(),
              QStringList{"Este médico não pode ser excluido! Medico com paciente cadastrado"});
    // A refused delete leaves the screen in Apagando mode.
    EXPECT_EQ(tela.Modo(), TfrmCadastroMedico::Apagando);
    EXPECT_TRUE(nomes().contains("Dra. Helena Martins"));

    messages.shown.clear();
    IrPara("Dra. Luísa Campos");
    Click(tela, "btnApagar");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(nomes().contains("Dra. Luísa Campos"));
    // After the delete the field shows whichever row the list moved to.
    EXPECT_EQ(Text(tela, "txtNome"), lista().AsString("NOME"));
}

#include "UiFixture.h"

#include "core/VzError.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TApplication.h"
#include "ui/common/TDBGrid.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest-spi.h>

using namespace GuiDriver;

TEST(MessageBoxServiceTest, AnswersWithTheButtonPressedOrTheCautiousOne) {
    MessageBoxService boxes;
    struct Case {
        MessageService::Buttons buttons;
        QMessageBox::StandardButton press; // NoButton: Escape
        MessageService::Answer answer;
    };
    const Case cases[] = {
        {MessageService::Buttons::YesNo, QMessageBox::Yes, MessageService::Answer::Yes},
        {MessageService::Buttons::YesNo, QMessageBox::No, MessageService::Answer::No},
        {MessageService::Buttons::YesNo, QMessageBox::NoButton, MessageService::Answer::No},
        {MessageService::Buttons::RetryCancel, QMessageBox::Retry, MessageService::Answer::Retry},
        {MessageService::Buttons::OkCancel, QMessageBox::NoButton, MessageService::Answer::Cancel},
        {MessageService::Buttons::Ok, QMessageBox::NoButton, MessageService::Answer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.press));
        QString texto, titulo, sim;
        const auto caixa = WhenModal<QMessageBox>([&](QMessageBox& box) {
            texto = box.text();
            titulo = box.windowTitle();
            if (QAbstractButton* yes = box.button(QMessageBox::Yes))
                sim = yes->text();
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.button(c.press)->click();
        });
        const MessageService::Answer answer =
            boxes.show("Primeira linha.\rSegunda linha.", "Informação", c.buttons,
                       MessageService::Icon::Question);
        EXPECT_EQ(answer, c.answer);
        // A lone CR of the old texts breaks the line.
        EXPECT_EQ(texto, "Primeira linha.\nSegunda linha.");
        EXPECT_EQ(titulo, "Informação");
        if (c.buttons == MessageService::Buttons::YesNo) {
            EXPECT_EQ(sim, "&Sim");
        }
    }
}

// The test kit is as strict as the operator it stands for: a question nobody scripted is a
// failure of the test, never a silent Yes.
namespace {

MessageService::Answer askUnscripted(MessageService::Buttons buttons) {
    ScriptedMessageService messages;
    return messages.show("Apagar o exame?", "Aviso", buttons, MessageService::Icon::Question);
}

void scriptNoForAnOkCancel() {
    ScriptedMessageService messages;
    messages.answers = {MessageService::Answer::No};
    EXPECT_EQ(messages.show("Continuar?", "Aviso", MessageService::Buttons::OkCancel,
                            MessageService::Icon::Question),
              MessageService::Answer::Cancel);
}

void leaveAnAnswerUnasked() {
    ScriptedMessageService messages;
    messages.answers = {MessageService::Answer::Yes};
    MessageService::inform("Exame gravado.");
}

void expectADialogThatNeverOpens() {
    const auto dialog = WhenModal<QDialog>([](QDialog& d) { d.accept(); });
}

} // namespace

TEST(TestKitTest, AnUnscriptedQuestionFailsWithItsTextAndGetsTheCautiousAnswer) {
    struct Case {
        MessageService::Buttons buttons;
        MessageService::Answer cautious;
    };
    for (const Case& c :
         {Case{MessageService::Buttons::YesNo, MessageService::Answer::No},
          Case{MessageService::Buttons::YesNoCancel, MessageService::Answer::Cancel},
          Case{MessageService::Buttons::OkCancel, MessageService::Answer::Cancel},
          Case{MessageService::Buttons::RetryCancel, MessageService::Answer::Cancel}}) {
        MessageService::Answer answer = MessageService::Answer::Yes;
        EXPECT_NONFATAL_FAILURE(answer = askUnscripted(c.buttons),
                                "unscripted question: \"Apagar o exame?\"");
        EXPECT_EQ(answer, c.cautious);
    }
    EXPECT_NONFATAL_FAILURE(scriptNoForAnOkCancel(), "is not a button of \"Continuar?\"");
}

TEST(TestKitTest, NoticesTakeNoAnswerAndAnAnswerNeverAskedForFails) {
    EXPECT_NONFATAL_FAILURE(leaveAnAnswerUnasked(), "never asked for");

    ScriptedMessageService messages;
    messages.answers = {MessageService::Answer::No};
    MessageService::error("Falha ao ler o arquivo.");
    EXPECT_FALSE(MessageService::askYesNo("Apagar o paciente?"));
    EXPECT_EQ(messages.texts(), QStringList({"Falha ao ler o arquivo.", "Apagar o paciente?"}));
}

TEST(TestKitTest, WhenModalFailsWhenItsWindowNeverOpens) {
    EXPECT_NONFATAL_FAILURE(expectADialogThatNeverOpens(), "QDialog never opened");

    QDialog dialog;
    {
        const auto expected = WhenModal<QDialog>([](QDialog& d) { d.done(7); });
        EXPECT_EQ(dialog.exec(), 7);
        EXPECT_TRUE(expected.Ran());
    }
}

namespace {
class FalhaNoEvento : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw VzError("'abc' is not a valid integer value");
        return QObject::event(e);
    }
};
} // namespace

TEST(TApplicationTest, AnErrorNoWindowCaughtIsShownAndTheActionAbandoned) {
    ScriptedMessageService messages;
    FalhaNoEvento alvo;
    QEvent evento(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&alvo, &evento));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "'abc' is not a valid integer value");
    EXPECT_EQ(messages.shown[0].caption, TApplication::kTitulo);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
}

// A list longer than one page of the grid: the grid reads pages until it holds the row the
// dataset stands on, both ways.
TEST_F(UiTest, GridFollowsItsDataSetBeyondTheFirstPage) {
    TDataSet& ops = dm().IBQueryPacienteOperation;
    ops.SetSQL("Execute Procedure InsertPaciente :nome,:dataNascimento,:CPF,:numFicha,:idade");
    const int extra = TDataSetModel::kPagina + 50;
    for (int i = 0; i < extra; ++i) {
        ops.SetParam("nome", QStringLiteral("Paciente %1").arg(i, 3, 10, QLatin1Char('0')));
        ops.SetParam("dataNascimento", QDate(1960, 1, 1));
        ops.SetParam("CPF", "1");
        ops.SetParam("numFicha", 1000 + i);
        ops.SetParam("idade", 64);
        ops.ExecSQL();
    }
    TDataSet& lista = dm().IBQueryPaciente;
    lista.Open();
    TDBGrid grid(dm().DataSourceQueryPaciente,
                 {{"NUMFICHA", "Nº Ficha", 80}, {"NOME", "Nome do Paciente", 200, true}});
    Show(grid);
    EXPECT_EQ(grid.currentIndex().row(), 0);

    TBPaciente paciente(dm());
    paciente.GoLast();
    const int ultima = DemoRows::kPacientes.size() + extra - 1;
    EXPECT_EQ(grid.currentIndex().row(), ultima);
    EXPECT_EQ(grid.currentIndex().siblingAtColumn(1).data().toString(), lista.AsString("NOME"));

    grid.selectRow(3);
    EXPECT_EQ(lista.RecNo(), 3);
    EXPECT_EQ(grid.model()->index(3, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
}

// A page the database cannot read: the operator is told, and the rows read before stay.
TEST_F(UiTest, GridTellsWhyItsNextPageCannotBeRead) {
    TDataSet& lista = dm().IBQueryPaciente;
    // The second row divides by zero.
    lista.SetSQL("SELECT NUMFICHA, NOME, 1 / (2 - (SELECT COUNT(*) FROM Paciente p "
                 "WHERE p.ID <= Paciente.ID)) AS X FROM Paciente ORDER BY ID");
    lista.Open();
    TDBGrid grid(dm().DataSourceQueryPaciente,
                 {{"NUMFICHA", "Nº Ficha", 80}, {"NOME", "Nome", 200}});
    Show(grid);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(lista.SQL()))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[0].caption, "ERRO");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

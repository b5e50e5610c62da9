/*
 * Drives the exam browser over the fixture's exams. It covers opening the browser from the patient
 * screen, which buttons are enabled with and without exams, deleting with a confirmation, the
 * search dialog's button and its results, and switching the browser's patient by clicking an exam
 * found for someone else. It also covers the diagnosis and observation editor, its report box,
 * help topics and screenshots. Each test finds widgets by object name, queues answers for message
 * boxes in messages.answers and checks the stored rows with the fixture's helpers. Several tests
 * close the browser and reconnect to show that a change reached the disk.
 */
#include "ExamesFixture.h"
#include "Screenshots.h"

#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "reports/ExamReport.h"
#include "reports/TqrRelatorio2.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/exames/TLocalizarExame.h"
#include "ui/exames/TfrmDiagObs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

// These are the six buttons whose enabled state Habilitados checks. It returns them in this order,
// so a browser with everything enabled compares equal to this list itself.
const QStringList kAcoes = {"btnNovo",  "btnApagar",  "btnLocalizar",
                            "btnMapas", "btnDiagObs", "btnFechar"};

QString Label(QWidget& w, const char* name) {
    return Find<QLabel>(w, name).text();
}

// Replaces a memo's text by typing; a new line is the Enter key.
void TypeMemo(QWidget& root, const char* name, const QString& text) {
    auto& memo = FindUsable<QPlainTextEdit>(root, name);
    memo.setFocus();
    // Selecting everything and pressing Delete empties the memo first, so it ends up holding only
    // the typed text. An empty text leaves it empty.
    memo.selectAll();
    QTest::keyClick(&memo, Qt::Key_Delete);
    // "a\nb" splits into two lines, and one Return is pressed between them.
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, lines[i]);
    }
}

// Ticks or unticks the report box from the keyboard: clicks in quick succession on one spot
// would make a double click.
void Toggle(QWidget& root) {
    auto& box = FindUsable<QCheckBox>(root, "cbDiagnostico");
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
}

} // namespace

TEST_F(ExamesTest, ThePatientScreenOpensTheBrowserOnItsCurrentPatient) {
    TfrmCadastroPaciente cadastro(objects);
    Show(cadastro);
    auto& gradePacientes = Grade(cadastro, "dbgPaciente");
    struct Visto {
        QString titulo, ficha, nome;
        QList<int> ids;
        int atual = 0;
        QStringList colunas;
    };
    // Returns a handler that fills the given Visto and then clicks Fechar to end the modal window.
    // The Visto is declared before each scope, so it outlives the handler.
    const auto olhar = [this](Visto& v) {
        return [this, &v](TfrmExames& b) {
            v.titulo = b.windowTitle();
            v.ficha = Label(b, "lblNumFicha");
            v.nome = Label(b, "lblPaciente");
            v.ids = IdsListados();
            v.atual = IdAtual();
            TDBGrid& grade = Grade(b, "DBGrid1");
            // Hidden columns are skipped, so only the headers a user sees are compared.
            for (int c = 0; c < grade.model()->columnCount(); ++c)
                if (!grade.isColumnHidden(c))
                    v.colunas << grade.model()->headerData(c, Qt::Horizontal).toString();
            Click(b, "btnFechar");
        };
    };

    // "Exames" on Maria, the first patient; the newest of her exams is current.
    Visto maria;
    {
        // The handler is registered before the click that opens the browser. It is kept in scope
        // until that click returns.
        auto aberto = WhenModal<TfrmExames>(olhar(maria));
        Click(cadastro, "btnExames");
    }
    EXPECT_EQ(maria.titulo, "Exames");
    EXPECT_EQ(maria.ficha, "101");
    EXPECT_EQ(maria.nome, "Maria Aparecida Silva");
    EXPECT_EQ(maria.ids, examesMaria);
    EXPECT_EQ(maria.atual, examesMaria.last());
    EXPECT_EQ(maria.colunas, QStringList({"Idade", "Data", "Hora", "Programa", "Estratégia", "Olho",
                                          "Limiar Foveal", "Acuidade", "RxEsf", "RxCil", "Eixo",
                                          "Diametro Pupilar", "Perda de Fixação", "Falso Negativo",
                                          "Falso Positivo", "Flutuação"}));

    // A double click on José's row opens his.
    Visto jose;
    {
        auto aberto = WhenModal<TfrmExames>(olhar(jose));
        // Row 1, column 1 of the patient grid is asserted to be José before it is clicked.
        const QModelIndex linha = gradePacientes.model()->index(1, 1);
        ASSERT_EQ(linha.data().toString(), "José Carlos Pereira");
        const QPoint centro = gradePacientes.visualRect(linha).center();
        // A single click, then a double click, on the same spot, as ClicarExame does.
        QTest::mouseClick(gradePacientes.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
        QTest::mouseDClick(gradePacientes.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    }
    EXPECT_EQ(jose.nome, "José Carlos Pereira");
    EXPECT_EQ(jose.ids, QList<int>{exameJose});
    // The patient screen has moved to José as well.
    EXPECT_EQ(Text(cadastro, "txtNome"), "José Carlos Pereira");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(ExamesTest, APatientWithoutExamsOffersOnlyNewAndClose) {
    // Index 3 is Ana, who has no exams.
    TfrmExames& b = Abrir(3);
    EXPECT_EQ(Label(b, "lblPaciente"), "Ana Beatriz Souza");
    EXPECT_TRUE(IdsListados().isEmpty());
    EXPECT_EQ(Habilitados(b, kAcoes), QStringList({"btnNovo", "btnFechar"}));
    b.close();
    // Maria has exams, so all six buttons are enabled.
    TfrmExames& m = Abrir(0);
    EXPECT_EQ(Habilitados(m, kAcoes), kAcoes);
}

TEST_F(ExamesTest, DeletingAsksNamingTheExamAndStandsOnTheNewestLeft) {
    TfrmExames& b = Abrir(0);
    ClicarExame(Grade(b, "DBGrid1"), examesMaria[1]);
    ASSERT_EQ(IdAtual(), examesMaria[1]);

    // "No" comes first: the question is shown but both rows stay, as Linhas (1, 1) confirms.
    messages.answers = {Answer::No};
    Click(b, "btnApagar");
    ASSERT_EQ(messages.shown.size(), 1);
    // The question names the exam saved by Gravar for 12/01/2024 on the left eye, along with
    // Maria's name.
    EXPECT_EQ(messages.shown[0].text,
              "Apagar o exame de 12/01/2024 às 09:15:42 (Central 30º, Olho Esquerdo) do paciente "
              "Maria Aparecida Silva?\n\nO exame será excluído definitivamente, sem possibilidade "
              "de recuperação.");
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::YesNo);
    EXPECT_EQ(messages.shown[0].caption, "Informação");
    EXPECT_EQ(Linhas(examesMaria[1]), std::make_pair(1, 1));
    EXPECT_EQ(IdAtual(), examesMaria[1]);

    // Yes: the exam and its link go; the list stands on the newest exam left.
    messages.answers = {Answer::Yes};
    Click(b, "btnApagar");
    EXPECT_EQ(Linhas(examesMaria[1]), std::make_pair(0, 0));
    EXPECT_EQ(IdsListados(), QList<int>({examesMaria[0], examesMaria[2]}));
    EXPECT_EQ(IdAtual(), examesMaria[2]);
    // The other patients' exams and links are untouched.
    for (int id : {examesMaria[0], examesMaria[2], exameJose, exameAntonio})
        EXPECT_EQ(Linhas(id), std::make_pair(1, 1)) << id;

    // Deleting the last one leaves only "Novo" and "Fechar".
    messages.answers = {Answer::Yes, Answer::Yes};
    Click(b, "btnApagar");
    Click(b, "btnApagar");
    EXPECT_TRUE(IdsListados().isEmpty());
    EXPECT_EQ(Habilitados(b, kAcoes), QStringList({"btnNovo", "btnFechar"}));
    // A deletion is on the disk when it returns.
    Fechar();
    db.Reconnect();
    EXPECT_EQ(Linhas(examesMaria[2]), std::make_pair(0, 0));
    EXPECT_EQ(Linhas(exameJose), std::make_pair(1, 1));
}

TEST_F(ExamesTest, SearchButtonFollowsTheChoiceAndTheText) {
    TfrmExames& b = Abrir(0);
    auto busca = WhenModal<TLocalizarExame>([](TLocalizarExame& dlg) {
        struct Case {
            const char* escolha;
            const char* texto;
            bool habilitado;
        };
        // Dates need the dd/mm/yyyy form: empty, dashed, or a two-digit year with a trailing space
        // disable the button. Diagnosis and observation enable it for any text, even empty. The
        // last case shows that switching back to date re-checks the same text.
        const Case cases[] = {
            {"rbData", "", false},         {"rbData", "05/03/2021", true},
            {"rbData", "5-3-2021", false}, {"rbData", "05/03/21 ", false},
            {"rbDiagnostico", "", true},   {"rbObservacao", "5-3-2021", true},
            {"rbData", "5-3-2021", false},
        };
        EXPECT_EQ(dlg.windowTitle(), "Localiza Exame");
        EXPECT_FALSE(Find<QPushButton>(dlg, "btnLocalizarAgora").isEnabled());
        // The focus arrives with the window's activation.
        QWidget* campo = &Find<QWidget>(dlg, "txtLocalizar");
        // Waits until the focus reaches the field or qWaitFor times out.
        EXPECT_TRUE(QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.escolha) + " '" + c.texto + "'");
            Click(dlg, c.escolha);
            Type(dlg, "txtLocalizar", c.texto);
            EXPECT_EQ(Find<QPushButton>(dlg, "btnLocalizarAgora").isEnabled(), c.habilitado);
        }
        Click(dlg, "btnFechar");
    });
    Click(b, "btnLocalizar");
}

TEST_F(ExamesTest, SearchesFindExamsOfEveryPatientInAnyLetterCase) {
    struct Case {
        const char* escolha;
        QString texto;
        QList<int> achados;
    };
    // "glauc" matches the demo's "Glaucoma inicial" and José's "GLAUCOMA avançado". "ÓPTICA"
    // matches his lower-case "óptica". Both date forms find the two exams of 05/03/2021.
    const QList<Case> cases = {
        {"rbDiagnostico", "glauc", {exameDemo, exameJose}},
        {"rbDiagnostico", "TUBULAR", {exameJose}},
        {"rbObservacao", "ÓPTICA", {exameJose}},
        {"rbData", "05/03/2021", {exameJose, exameAntonio}},
        {"rbData", "5/3/2021", {exameJose, exameAntonio}},
    };
    TfrmExames& b = Abrir(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        QList<int> achados;
        auto busca = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
            Click(dlg, c.escolha);
            Type(dlg, "txtLocalizar", c.texto);
            Click(dlg, "btnLocalizarAgora");
            // Read while the dialog is still open, so it gives what the search put in the exam
            // query.
            achados = IdsListados();
            Click(dlg, "btnFechar");
        });
        Click(b, "btnLocalizar");
        EXPECT_EQ(achados, c.achados);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(ExamesTest, AnExamFoundOfAnotherPatientIsListedWithHisOwnAndClickingMakesHimTheBrowsers) {
    TfrmExames& b = Abrir(0);
    auto busca = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
        Click(dlg, "rbDiagnostico");
        Type(dlg, "txtLocalizar", "glauc");
        Click(dlg, "btnLocalizarAgora");
        ClicarExame(Grade(dlg, "dbgLocalizarExame"), exameJose);
        Click(dlg, "btnFechar");
        EXPECT_TRUE(dlg.Achou());
    });
    Click(b, "btnLocalizar");
    // José's exams, standing on the one found; the labels still name Maria.
    EXPECT_EQ(IdsListados(), QList<int>{exameJose});
    EXPECT_EQ(IdAtual(), exameJose);
    EXPECT_EQ(Label(b, "lblPaciente"), "Maria Aparecida Silva");
    EXPECT_EQ(b.IdPaciente(), maria());
    EXPECT_EQ(b.Acao(), TfrmExames::AcaoLocalizar);

    // A click on his exam: the labels name José, who is now the patient of a new exam.
    ClicarExame(Grade(b, "DBGrid1"), exameJose);
    EXPECT_EQ(Label(b, "lblNumFicha"), "102");
    EXPECT_EQ(Label(b, "lblPaciente"), "José Carlos Pereira");
    EXPECT_EQ(b.IdPaciente(), jose());
    EXPECT_EQ(b.Exame().GetIDPacienteAtual(), jose());
    EXPECT_EQ(IdAtual(), exameJose);
}

TEST_F(ExamesTest, ASearchWithoutResultSaysSoAndTheBrowserListsItsPatientAgain) {
    TfrmExames& b = Abrir(0);
    // Four failing searches: a diagnosis with no match, an impossible date, a malformed date and a
    // valid date with no exams.
    for (const auto& [escolha, texto] :
         {std::pair{"rbDiagnostico", "catarata congênita"}, std::pair{"rbData", "31/02/2024"},
          std::pair{"rbData", "10//2024"}, std::pair{"rbData", "01/01/1999"}}) {
        SCOPED_TRACE(texto);
        messages.shown.clear();
        bool achou = true;
        auto busca = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
            // A search that found something first: the failing one clears the flag.
            Click(dlg, "rbDiagnostico");
            Type(dlg, "txtLocalizar", "glauc");
            Click(dlg, "btnLocalizarAgora");
            Click(dlg, escolha);
            Type(dlg, "txtLocalizar", QString::fromUtf8(texto));
            Click(dlg, "btnLocalizarAgora");
            Click(dlg, "btnFechar");
            // Read after Fechar is clicked; the dialog object is still alive inside the handler.
            achou = dlg.Achou();
        });
        Click(b, "btnLocalizar");
        EXPECT_FALSE(achou);
        EXPECT_EQ(messages.texts(), QStringList{"Nenhum Exame encontrado ..."});
        // After a failure the list goes back to Maria and stands on her oldest exam, where opening
        // the browser stands on the newest.
        EXPECT_EQ(IdsListados(), examesMaria);
        EXPECT_EQ(IdAtual(), examesMaria.first());
    }
}

TEST_F(ExamesTest, TheEditorStoresOnlyOnOkAndTheBrowserStaysOnTheExam) {
    TfrmExames& b = Abrir(0);
    ClicarExame(Grade(b, "DBGrid1"), exameDemo);
    // The value is kept so the test can show that closing without OK stores nothing.
    const QString antes = Coluna(exameDemo, "DIAGNOSTICO");
    // Typed, then the close box: nothing is stored.
    {
        auto editor = WhenModal<TfrmDiagObs>([](TfrmDiagObs& e) {
            EXPECT_EQ(e.windowTitle(), "Diagnóstico / Observação");
            EXPECT_EQ(Find<QPlainTextEdit>(e, "memDiagnostico").toPlainText(),
                      "Glaucoma inicial\nrever em 6 meses");
            EXPECT_EQ(Find<QPlainTextEdit>(e, "memObservacao").toPlainText(),
                      "Paciente colaborativo.");
            // Reached from the browser no exam is being printed: the report box is unavailable.
            EXPECT_FALSE(Find<QCheckBox>(e, "cbDiagnostico").isEnabled());
            TypeMemo(e, "memDiagnostico", "Glaucoma moderado");
            e.close();
        });
        Click(b, "btnDiagObs");
    }
    EXPECT_EQ(Coluna(exameDemo, "DIAGNOSTICO"), antes);
    EXPECT_FALSE(objects.Reports().relatorio2.DiagnosticoShown());

    {
        auto editor = WhenModal<TfrmDiagObs>([](TfrmDiagObs& e) {
            TypeMemo(e, "memDiagnostico", "Glaucoma moderado\nrever em 3 meses");
            TypeMemo(e, "memObservacao", "");
            Click(e, "btnOk");
        });
        Click(b, "btnDiagObs");
    }
    // Each line is stored followed by CRLF, the last one too. "a\nb" becomes "a\r\nb\r\n", as in
    // the "Catarata\r\n" saved by Gravar.
    EXPECT_EQ(Coluna(exameDemo, "DIAGNOSTICO"), "Glaucoma moderado\r\nrever em 3 meses\r\n");
    EXPECT_EQ(Coluna(exameDemo, "OBSERVACAO"), "");
    EXPECT_EQ(IdAtual(), exameDemo);
    // Stored on the disk.
    Fechar();
    db.Reconnect();
    EXPECT_EQ(Coluna(exameDemo, "DIAGNOSTICO"), "Glaucoma moderado\r\nrever em 3 meses\r\n");
    EXPECT_EQ(Coluna(examesMaria[1], "DIAGNOSTICO"), "Catarata\r\n");
}

// The box shows the diagnosis on the statistical report of the exam being printed while it is
// ticked, and takes it off when unticked; a report that shows it shows the exam's text as the
// editor left it.
TEST_F(ExamesTest, TheReportBoxShowsTheDiagnosisOnlyWhileTicked) {
    TqrRelatorio2& relatorio = objects.Reports().relatorio2;
    QStringList diagnostico = {"Glaucoma inicial"}, observacao;
    {
        // The editor works on these local lists and on the report, with no browser involved.
        TfrmDiagObs editor(diagnostico, observacao, &relatorio, objects.Settings().GetHelp());
        Show(editor);
        auto& box = Find<QCheckBox>(editor, "cbDiagnostico");
        EXPECT_FALSE(box.isChecked());
        TypeMemo(editor, "memDiagnostico", "Glaucoma moderado");
        Toggle(editor);
        EXPECT_TRUE(relatorio.DiagnosticoShown());
        EXPECT_EQ(relatorio.Text("QRLabel_Diagnostico"), "Glaucoma moderado");
        EXPECT_TRUE(relatorio.IsEnabled("QRLabel_diag"));
        Toggle(editor);
        EXPECT_FALSE(relatorio.DiagnosticoShown());
        EXPECT_FALSE(relatorio.IsEnabled("QRLabel_Diagnostico"));
        EXPECT_FALSE(relatorio.IsEnabled("QRLabel_diag"));
        // Ticked again, then the edit given up: the report shows the exam's own text.
        Toggle(editor);
        // Closing without OK leaves diagnostico as it was, but the report stays ticked, showing
        // that unchanged text.
        editor.close();
    }
    EXPECT_EQ(diagnostico, QStringList{"Glaucoma inicial"});
    EXPECT_TRUE(relatorio.DiagnosticoShown());
    EXPECT_EQ(relatorio.Text("QRLabel_Diagnostico"), "Glaucoma inicial");

    // Opened again while the report shows it, the box is ticked.
    TfrmDiagObs again(diagnostico, observacao, &relatorio, objects.Settings().GetHelp());
    // Opened again with the report still showing the diagnosis, the box starts ticked.
    Show(again);
    EXPECT_TRUE(Find<QCheckBox>(again, "cbDiagnostico").isChecked());
    again.close();
}

TEST_F(ExamesTest, HelpOpensEachWindowsTopic) {
    TfrmExames& b = Abrir(0);
    // Gives the file name of the help page a window opened, or an empty string when no help viewer
    // is a child of it.
    const auto pagina = [](QWidget& w) {
        auto* viewer = w.findChild<THelpViewer*>();
        return viewer ? viewer->Source().fileName() : QString();
    };
    Click(b, "btnAjuda");
    EXPECT_EQ(pagina(b), "topico07.html");
    QString busca, editor;
    {
        auto aberto = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
            Click(dlg, "btnAjuda");
            busca = pagina(dlg);
            Click(dlg, "btnFechar");
        });
        Click(b, "btnLocalizar");
    }
    {
        auto aberto = WhenModal<TfrmDiagObs>([&](TfrmDiagObs& e) {
            Click(e, "btnAjuda");
            editor = pagina(e);
            e.close();
        });
        Click(b, "btnDiagObs");
    }
    // The search dialog opens the browser's topic; the editor has one of its own.
    EXPECT_EQ(busca, "topico07.html");
    EXPECT_EQ(editor, "topico13.html");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// Saves a PNG of the browser, the search and the editor into the folder that VZ800_SCREENSHOTS
// names, for a person to look at. Without the variable it does nothing.
TEST_F(ExamesTest, Screenshots) {
    const ScreenshotFolder shots;
    // The test is skipped when the variable is not set.
    SKIP_WITHOUT_SCREENSHOTS(shots);
    const auto save = [&shots](QWidget& w, const char* name) { EXPECT_TRUE(shots.Save(w, name)); };
    TfrmExames& b = Abrir(0);
    save(b, "exames");
    {
        auto busca = WhenModal<TLocalizarExame>([&](TLocalizarExame& dlg) {
            Click(dlg, "rbDiagnostico");
            Type(dlg, "txtLocalizar", "glauc");
            Click(dlg, "btnLocalizarAgora");
            save(dlg, "localizar-exame");
            Click(dlg, "btnFechar");
        });
        Click(b, "btnLocalizar");
    }
    save(b, "exames-apos-busca");
    {
        auto editor = WhenModal<TfrmDiagObs>([&](TfrmDiagObs& e) {
            save(e, "diagnostico-obs");
            e.close();
        });
        Click(b, "btnDiagObs");
    }
    // Ana's browser is saved too, to show the empty state.
    TfrmExames& vazio = Abrir(3);
    save(vazio, "exames-sem-exames");
}

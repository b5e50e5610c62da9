#include "GuiDriver.h"
#include "Screenshots.h"
#include "ScriptedMessageService.h"
#include "core/Convert.h"
#include "settings/TBIniSettings.h"
#include "ui/common/TApplication.h"
#include "ui/common/THelpViewer.h"
#include "ui/medidas/TAcuidadeVisual.h"
#include "ui/medidas/TBAcuidadeVisual.h"
#include "ui/medidas/TBLentes.h"
#include "ui/medidas/TDiametroPupilar.h"
#include "ui/medidas/TLenteEnsaio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace GuiDriver;

namespace {

using Textos = TBLentes::Textos;

// SetDados returns this text for any field the format or range check refuses; an empty string
// means the data were taken.
const QString kIncorretos =
    QStringLiteral("Um ou mais dados parecem estar incorretos. Verifique e tente novamente!");

// The lens values held, sphere, cylinder and axis of the right eye then the left.
QStringList valores(const TBLentes& lentes) {
    QStringList out;
    for (const QString& t : lentes.Todos())
        out << t;
    return out;
}

} // namespace

// ---- The lens calculator --------------------------------------------------------------------

TEST(TBLentesTest, EmptyFieldsAreTakenAsZero) {
    // The expected strings are written with a point, and the output follows the separator in force
    // (compare the comma test below), so the point is fixed here.
    DecimalSeparatorScope ponto('.');
    TBLentes lentes;
    // An empty Textos list is accepted: every sphere and cylinder comes back signed as +0.00 and
    // every axis as 0.00.
    EXPECT_EQ(lentes.SetDados({}, false), "");
    EXPECT_EQ(valores(lentes), QStringList({"+0.00", "+0.00", "0.00", "+0.00", "+0.00", "0.00"}));
}

// With transpor set, a negative cylinder is added to the sphere, its sign flipped and its axis
// turned by 90. Example: -1.00 -0.50 x 180 gives -1.00 + -0.50 = -1.50, +0.50, 180 - 90 = 90.
// Likewise 91 becomes 1 and 0 becomes 90.
TEST(TBLentesTest, TakesTypedValuesAndTransposesNegativeCylinders) {
    DecimalSeparatorScope ponto('.');
    struct Case {
        Textos entrada;
        bool transpor;
        QStringList esperado;
    };
    // Each row holds the six typed texts, whether to transpose, and the six strings expected back.
    const Case cases[] = {
        // Typed as they are: signs added, two decimals, axes as typed.
        {{"1.5", "-.5", "", "-2", "0.25", "30"},
         false,
         {"+1.50", "-0.50", "0.00", "-2.00", "+0.25", "30"}},
        {{"-1.00", "-0.50", "180", "", "", ""},
         true,
         {"-1.50", "+0.50", "90", "+0.00", "+0.00", "0.00"}},
        // Axes turn by 90 either way; a positive cylinder is left as it is.
        {{"+2", "-1", "90", "+2", "1", "90"},
         true,
         {"+1.00", "+1.00", "180", "+2.00", "+1.00", "90"}},
        {{"0", "-0.75", "91", "-0", "-0.25", "0"},
         true,
         {"-0.75", "+0.75", "1", "-0.25", "+0.25", "90"}},
        // An empty axis is kept as "0.00", which the check takes back when the dialog shows it.
        {{"", "", "0.00", "", "", "90.0"},
         false,
         {"+0.00", "+0.00", "0.00", "+0.00", "+0.00", "90.0"}},
        // Empty sphere and axis count as 0 in the transposition too.
        {{"", "-0.75", "", "", "", ""}, true, {"-0.75", "+0.75", "90", "+0.00", "+0.00", "0.00"}},
    };
    // SCOPED_TRACE puts the first two typed texts into any failure message, to tell the rows
    // apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entrada[0].toStdString() + " " + c.entrada[1].toStdString());
        // A new calculator per row, so no row sees values left by an earlier one.
        TBLentes lentes;
        EXPECT_EQ(lentes.SetDados(c.entrada, c.transpor), "");
        EXPECT_EQ(valores(lentes), c.esperado);
    }
}

// With ',' as separator the same transposition reads and writes commas: -1,00 -0,50 x 180 becomes
// -1,50 +0,50 x 90, and the right cylinder +1,25 keeps its value.
TEST(TBLentesTest, NumbersUseTheLocalesSeparator) {
    DecimalSeparatorScope virgula(',');
    TBLentes lentes;
    EXPECT_EQ(lentes.SetDados({"-1,00", "-0,50", "180", "1,25", "", ""}, true), "");
    EXPECT_EQ(valores(lentes), QStringList({"-1,50", "+0,50", "90", "+1,25", "+0,00", "0,00"}));
    // A point is no separator here.
    EXPECT_EQ(lentes.SetDados({"1.25", "", "", "", "", ""}, false), kIncorretos);
}

// A refused call must not change any value. A valid set is stored first, and every refused row is
// compared against that snapshot. Texts that do not parse, and axes that are fractional, negative
// or above 180, get kIncorretos. Parsed values no lens has get a message naming the field.
// Example: -60 plus -60 transposed gives a left sphere of -120.
TEST(TBLentesTest, ARefusedTextLeavesEveryValueAsItWas) {
    DecimalSeparatorScope ponto('.');
    TBLentes lentes;
    // ASSERT stops the test if the baseline itself is refused, since every later comparison would
    // then be against the wrong snapshot.
    ASSERT_EQ(lentes.SetDados({"1", "0.5", "10", "2", "0.75", "20"}, false), "");
    const QStringList antes = valores(lentes);
    struct Case {
        Textos entrada;
        bool transpor;
        QString mensagem;
    };
    const Case cases[] = {
        {{"abc", "", "", "", "", ""}, false, kIncorretos},
        {{"", "", "181", "", "", ""}, false, kIncorretos},
        {{"", "", "", "", "", "-1"}, false, kIncorretos},
        {{"", "", "12.5", "", "", ""}, false, kIncorretos},
        {{"", "", "180.01", "", "", ""}, false, kIncorretos},
        {{"", "", "", "", "1,5", ""}, false, kIncorretos},
        // Numbers the check takes that no lens has: slips such as 150 for 1.50, or a
        // transposition beyond any real number.
        {{"150", "", "", "", "", ""}, false, "Valor esf para OD inválido!"},
        {{"", "-100", "", "", "", ""}, false, "Valor cil para OD inválido!"},
        {{"", "", "", "", "99.999", ""}, false, "Valor cil para OS inválido!"},
        {{"-1e308", "-1e308", "0", "", "", ""}, true, "Valor esf para OD inválido!"},
        {{"", "", "", "-60", "-60", "0"}, true, "Valor esf para OS inválido!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The returned message and the unchanged values are both checked, so a refusal that still
        // wrote part of the data fails.
        EXPECT_EQ(lentes.SetDados(c.entrada, c.transpor), c.mensagem);
        EXPECT_EQ(valores(lentes), antes);
    }
}

// ParcelaCilindro gives the share of a cylinder that moves into the sphere. Negative cylinders and
// 0.25 give nothing, 0.5 to 1.25 give part of it, and from 1.5 the whole cylinder is returned.
TEST(TBLentesTest, CylinderShareInQuarterDioptres) {
    struct Case {
        double cilindro, parcela;
    };
    const Case cases[] = {{-2, 0},  {0.25, 0},    {0.5, 0.25}, {0.75, 0.5},
                          {1, 0.5}, {1.25, 0.75}, {1.5, 1.5},  {2, 2}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TBLentes::ParcelaCilindro(c.cilindro), c.parcela) << c.cilindro;
}

// EsferaPerto maps a distance sphere and an age to a near sphere, by sphere class and age group as
// the row notes say. Example: 1.25 at 65 falls in class 1, so 1.25 + 3.25 = 4.50. The last rows
// show age 30 starting a new group for +1.00 (1.00 at 29, 2.00 at 30).
TEST(TBLentesTest, NearSphereFromTheAdditionTable) {
    struct Case {
        double esfera;
        int idade;
        double perto;
    };
    const Case cases[] = {
        {-0.75, 65, 2.25}, // class 4, group 7
        {-1.00, 25, 0.00}, // class 4, group 1
        {-3.00, 50, 0.00}, // class 8
        {-3.25, 50, 0.00}, // below -3: s + 3.25, whatever the age
        {-4.00, 50, -0.75}, {-4.00, 20, -0.75}, {1.25, 65, 4.50}, // class 1: s + 3.25
        {0.50, 121, 0.50},                                        // above 120: group 1, s itself
        {0.00, 35, 1.00},                                         // class 2, group 2
        {-0.50, 45, 1.50},                                        // class 3, group 4
        {-2.00, 60, 1.25},                                        // class 6
        {-2.25, 59, 0.50},                                        // class 7, group 6
        {-2.50, 65, 0.75},  // -3 < s <= -2.5 is class 1: s + 3.25
        {-2.75, 40, -1.25}, // class 1, group 3: s + 1.5
        {1.00, 29, 1.00},   {1.00, 30, 2.00},   {1.00, 44, 2.50}, {1.00, 120, 4.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TBLentes::EsferaPerto(c.esfera, c.idade), c.perto)
            << c.esfera << " aos " << c.idade;
}

// CalcularPelaIdade adds the cylinder share to the sphere and runs the sphere through the table.
// Example: right eye +1.00 +0.50 x 45 has share 0.25, sphere 1.25, class 1, 1.25 + 3.25 = 4.50.
// The cylinder becomes +0.00 and the axis "0", written without decimals after this computation.
TEST(TBLentesTest, AgeComputationFoldsSmallCylindersIntoTheSphere) {
    DecimalSeparatorScope ponto('.');
    struct Case {
        int idade;
        Textos entrada;
        QStringList esperado;
    };
    // Third row: a right cylinder of 2.00 keeps its axis 45, and the sphere 1.00 alone gives 4.25.
    // The left -4 gives -4 + 3.25 = -0.75, and its 1.5 cylinder stays with axis 170.
    const Case cases[] = {
        {65,
         {"+1.00", "+0.50", "45", "-0.75", "", ""},
         {"+4.50", "+0.00", "0", "+2.25", "+0.00", "0"}},
        {25, {"-1.00", "", "", "", "", ""}, {"+0.00", "+0.00", "0", "+0.00", "+0.00", "0"}},
        // A cylinder above 1.25 stays with its axis; only the sphere goes through the table.
        {65,
         {"+1.00", "+2.00", "45", "-4", "1.5", "170"},
         {"+4.25", "+2.00", "45", "-0.75", "+1.50", "170"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idade);
        TBLentes lentes;
        ASSERT_EQ(lentes.SetDados(c.entrada, false), "");
        // The values must be stored with SetDados first, because CalcularPelaIdade works on what
        // the calculator holds.
        lentes.CalcularPelaIdade(c.idade);
        EXPECT_EQ(valores(lentes), c.esperado);
    }
}

// ---- The three dialogs ----------------------------------------------------------------------

namespace {

// Shared state for the dialog cases. messages records each message the dialogs raise in shown, and
// the cases read text, caption, buttons and icon from there. ponto fixes the point separator the
// expected strings use.
class MedidasDialogTest : public ::testing::Test {
protected:
    MedidasDialogTest() {
        // The help entry names the index page in the data folder; the help button test checks
        // which topic page each dialog opens from it.
        settings.Set(TBIniSettings::Help, QStringLiteral(VZ800_DATA_DIR "/help/index.html"));
    }

    // The later clicks and typing need a shown window, so a window that never becomes exposed ends
    // the case with an exception.
    static void Show(QWidget& w) {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            throw std::runtime_error("the dialog was not shown");
    }

    // A plain message: the program's title, OK, no icon.
    void ExpectPlain(const QString& text) {
        // ASSERT before reading shown[0], so a missing message stops the helper instead of
        // indexing an empty list.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(messages.shown[0].caption, TApplication::kTitulo);
        EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::Ok);
        EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::None);
    }

    // A refused OK leaves the dialog visible with a result other than Accepted.
    static void ExpectStaysOpen(QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
    }

    static void ExpectAccepted(QDialog& d) {
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }

    ScriptedMessageService messages;
    DecimalSeparatorScope ponto{'.'};
    TBIniSettings settings;
};

} // namespace

// lentes starts empty; once shown, the dialog must have created the calculator, and every field
// must start blank with the typed-values option chosen and no transposition.
TEST_F(MedidasDialogTest, LensDialogStartsEmptyAndAcceptsEmptyFieldsAsZero) {
    std::unique_ptr<TBLentes> lentes;
    TLenteEnsaio dlg(lentes, settings);
    Show(dlg);
    ASSERT_NE(lentes, nullptr); // the first use creates the calculator
    EXPECT_EQ(dlg.windowTitle(), "Lente Ensaio");
    for (const char* campo :
         {"edtEsfOD", "edtCilOD", "edtEixoOD", "edtEsfOS", "edtCilOS", "edtEixoOS"})
        EXPECT_EQ(Text(dlg, campo), "") << campo;
    EXPECT_TRUE(Find<QRadioButton>(dlg, "rbValoresInseridos").isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dlg, "rbCalcularIdade").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dlg, "chkTransporCilindro").isChecked());

    // OK on blank fields is accepted, and the getters return the same zeros SetDados gives for
    // empty input.
    Click(dlg, "btnOk");
    ExpectAccepted(dlg);
    EXPECT_EQ(QStringList({dlg.GetEsfOD(), dlg.GetCilOD(), dlg.GetEixoOD(), dlg.GetEsfOS(),
                           dlg.GetCilOS(), dlg.GetEixoOS()}),
              QStringList({"+0.00", "+0.00", "0.00", "+0.00", "+0.00", "0.00"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The calculator is given +1.00 beforehand. A refused OK must leave that value in place and must
// not close the dialog.
TEST_F(MedidasDialogTest, LensDialogRefusesAnInvalidValueAndStaysOpenChangingNothing) {
    std::unique_ptr<TBLentes> lentes = std::make_unique<TBLentes>();
    ASSERT_EQ(lentes->SetDados({"1", "", "", "", "", ""}, false), "");
    TLenteEnsaio dlg(lentes, settings);
    Show(dlg);
    // An axis of 181 is outside the range SetDados accepts, so OK raises kIncorretos as a plain
    // message.
    Type(dlg, "edtEixoOS", "181");
    Click(dlg, "btnOk");
    ExpectPlain(kIncorretos);
    ExpectStaysOpen(dlg);
    EXPECT_EQ(lentes->GetEsfOD(), "+1.00");

    // Corrected, the same dialog takes the values.
    messages.shown.clear();
    // Correcting the field on the same open dialog is enough: the axis is then kept exactly as
    // typed, "18".
    Type(dlg, "edtEixoOS", "18");
    Click(dlg, "btnOk");
    ExpectAccepted(dlg);
    EXPECT_EQ(dlg.GetEixoOS(), "18");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MedidasDialogTest, LensDialogTransposesAndComputesFromTheAgeHandedIn) {
    std::unique_ptr<TBLentes> lentes;
    {
        // The inner block destroys this dialog before the second one opens, so the values shown
        // later can only come from the shared calculator.
        TLenteEnsaio dlg(lentes, settings);
        // The age is handed in before the dialog is shown; it is used only when the
        // age-computation option is chosen.
        dlg.SetIdade("65");
        Show(dlg);
        Type(dlg, "edtEsfOD", "1.00");
        Type(dlg, "edtCilOD", "0.50");
        Type(dlg, "edtEixoOD", "45");
        Type(dlg, "edtEsfOS", "-0.25");
        Type(dlg, "edtCilOS", "-0.50");
        Type(dlg, "edtEixoOS", "180");
        Click(dlg, "rbCalcularIdade");
        Click(dlg, "chkTransporCilindro");
        Click(dlg, "btnOk");
        ExpectAccepted(dlg);
        // OD: 1.00 + 0.25 = 1.25, + 3.25 = 4.50. OS transposed to -0.75 +0.50 x 90, then
        // -0.75 + 0.25 = -0.50, class 3 at 65: 2.75.
        EXPECT_EQ(QStringList({dlg.GetEsfOD(), dlg.GetCilOD(), dlg.GetEixoOD(), dlg.GetEsfOS(),
                               dlg.GetCilOS(), dlg.GetEixoOS()}),
                  QStringList({"+4.50", "+0.00", "0", "+2.75", "+0.00", "0"}));
    }
    // Opened again for the same exam, the dialog shows the values held; Cancel keeps them.
    TLenteEnsaio again(lentes, settings);
    Show(again);
    EXPECT_EQ(Text(again, "edtEsfOD"), "+4.50");
    EXPECT_EQ(Text(again, "edtEixoOS"), "0");
    // Typing a new sphere and then cancelling must leave the calculator at +4.50, so edits reach
    // it only through OK.
    Type(again, "edtEsfOD", "7");
    Click(again, "btnCancelar");
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(lentes->GetEsfOD(), "+4.50");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// With an empty age text the age computation fails on the conversion. The message is that
// conversion error, and the dialog stays open. The calculator exists but holds nothing, not even
// the typed +1.00.
TEST_F(MedidasDialogTest, LensDialogWithAnAgeThatIsNoNumberStaysOpen) {
    std::unique_ptr<TBLentes> lentes;
    TLenteEnsaio dlg(lentes, settings);
    dlg.SetIdade("");
    Show(dlg);
    Type(dlg, "edtEsfOD", "1");
    Click(dlg, "rbCalcularIdade");
    Click(dlg, "btnOk");
    EXPECT_EQ(messages.texts(), QStringList{"'' is not a valid integer value"});
    ExpectStaysOpen(dlg);
    EXPECT_EQ(lentes->GetEsfOD(), "");
}

// Diameters must be numbers above zero. Zero or negative values get "Dados Inválidos ..." under
// the program title; unparsable texts get the conversion message under "Erro". Either way nothing
// is taken.
TEST_F(MedidasDialogTest, PupilDialogTakesDiametersAboveZeroOnly) {
    struct Case {
        const char* od;
        const char* os;
        const char* mensagem; // nullptr: accepted
        const char* caption;
    };
    // A null mensagem marks the only row expected to be accepted; its values are checked against
    // the literal 3.5 and 4.
    const Case cases[] = {
        {"3.5", "4", nullptr, nullptr},
        {"0", "4", "Dados Inválidos ...", TApplication::kTitulo},
        {"3", "-2", "Dados Inválidos ...", TApplication::kTitulo},
        {"abc", "4", "'abc' is not a valid floating point value", "Erro"},
        {"3", "", "'' is not a valid floating point value", "Erro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.od) + " / " + c.os);
        messages.shown.clear();
        TDiametroPupilar dlg(settings);
        Show(dlg);
        EXPECT_EQ(dlg.windowTitle(), "Diâmetro Pupilar");
        Type(dlg, "txtDiametroOD", QString::fromUtf8(c.od));
        Type(dlg, "txtDiametroOS", QString::fromUtf8(c.os));
        Click(dlg, "btnOk");
        // The accepted row checks the stored texts and skips the refusal checks with continue.
        if (!c.mensagem) {
            ExpectAccepted(dlg);
            EXPECT_EQ(dlg.GetDiametroOD(), "3.5");
            EXPECT_EQ(dlg.GetDiametroOS(), "4");
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ExpectStaysOpen(dlg);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8(c.caption));
        // The refused rows were typed with other right-eye values, so an empty getter shows the
        // refusal stored nothing.
        EXPECT_EQ(dlg.GetDiametroOD(), "");
    }
}

// Each eye's group holds eleven radio buttons named group_0 to group_10. Items 0 to 9 are fixed
// fractions, and 10 is a free item with an empty caption. Item 1, 20/20, starts checked, and both
// free-text fields start disabled.
TEST_F(MedidasDialogTest, AcuityDialogOffersTheFractionsAndAFreeItem) {
    TBAcuidadeVisual acuidade;
    TAcuidadeVisual dlg(acuidade, settings);
    Show(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Acuidade Visual");
    for (const char* grupo : {"rgAcuidadeOD", "rgAcuidadeOS"}) {
        SCOPED_TRACE(grupo);
        auto& box = Find<QGroupBox>(dlg, grupo);
        EXPECT_EQ(box.title(),
                  QString(grupo) == "rgAcuidadeOD" ? " Olho Direito " : " Olho Esquerdo ");
        QStringList itens;
        // Eleven items per group, reached by the naming pattern group_index.
        for (int i = 0; i < 11; ++i)
            itens << Find<QRadioButton>(dlg, QString("%1_%2").arg(grupo).arg(i)).text();
        EXPECT_EQ(itens, QStringList({"20/10", "20/20", "20/30", "20/40", "20/50", "20/60", "20/80",
                                      "20/100", "20/200", "20/400", ""}));
        EXPECT_TRUE(Find<QRadioButton>(dlg, QString(grupo) + "_1").isChecked());
    }
    EXPECT_FALSE(Find<QLineEdit>(dlg, "txtAcuidadeOD").isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dlg, "txtAcuidadeOS").isEnabled());

    // The free item enables its field only; the field's text becomes the item's caption.
    Click(dlg, "rgAcuidadeOD_10");
    EXPECT_TRUE(Find<QLineEdit>(dlg, "txtAcuidadeOD").isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dlg, "txtAcuidadeOS").isEnabled());
    Type(dlg, "txtAcuidadeOD", "20/25");
    EXPECT_EQ(Find<QRadioButton>(dlg, "rgAcuidadeOD_10").text(), "20/25");
    // Item 3 of the left group is 20/40 in the list checked above.
    Click(dlg, "rgAcuidadeOS_3");
    Click(dlg, "btnOk");
    ExpectAccepted(dlg);
    EXPECT_EQ(dlg.GetAcuidadeOD(), "20/25");
    EXPECT_EQ(dlg.GetAcuidadeOS(), "20/40");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Free text must be in fraction form; both a decimal and an empty text are refused with the same
// plain message, and nothing is stored.
TEST_F(MedidasDialogTest, AcuityDialogRefusesTextsWithoutAFraction) {
    for (const char* texto : {"0.8", ""}) {
        SCOPED_TRACE(texto);
        messages.shown.clear();
        TBAcuidadeVisual acuidade;
        TAcuidadeVisual dlg(acuidade, settings);
        Show(dlg);
        Click(dlg, "rgAcuidadeOS_10");
        Type(dlg, "txtAcuidadeOS", QString::fromUtf8(texto));
        Click(dlg, "btnOk");
        ExpectPlain("Dados inválidos! Insira os valores no formato xx/xx.");
        ExpectStaysOpen(dlg);
        EXPECT_EQ(acuidade.GetAcuidadeOS(), "");
        // Another item disables the field again and is accepted.
        Click(dlg, "rgAcuidadeOS_0");
        EXPECT_FALSE(Find<QLineEdit>(dlg, "txtAcuidadeOS").isEnabled());
        Click(dlg, "btnOk");
        ExpectAccepted(dlg);
        EXPECT_EQ(acuidade.GetAcuidadeOS(), "20/10");
    }
}

// Accepted free text is cut to kMaxTexto characters. The 25-character text keeps its first 20,
// "20/25 com correcao a". Valida on its own refuses the 21-character text.
TEST_F(MedidasDialogTest, AcuityTextFitsTheExamsColumn) {
    TBAcuidadeVisual acuidade;
    TAcuidadeVisual dlg(acuidade, settings);
    Show(dlg);
    Click(dlg, "rgAcuidadeOD_10");
    Type(dlg, "txtAcuidadeOD", "20/25 com correcao antiga");
    Click(dlg, "btnOk");
    ExpectAccepted(dlg);
    EXPECT_EQ(acuidade.GetAcuidadeOD(), "20/25 com correcao a");
    EXPECT_EQ(acuidade.GetAcuidadeOD().size(), TBAcuidadeVisual::kMaxTexto);
    EXPECT_FALSE(TBAcuidadeVisual::Valida("20/25 com correcao an"));
}

// Each dialog's help button opens a THelpViewer as its child, showing that dialog's topic page
// from the help folder in settings.
TEST_F(MedidasDialogTest, HelpButtonsOpenTheirTopics) {
    std::unique_ptr<TBLentes> lentes;
    TLenteEnsaio lente(lentes, settings);
    TDiametroPupilar pupila(settings);
    TBAcuidadeVisual acuidade;
    TAcuidadeVisual acuidadeDlg(acuidade, settings);
    struct Case {
        QDialog* dialog;
        const char* page;
    };
    for (const Case& c : {Case{&lente, "topico09.html"}, Case{&pupila, "topico10.html"},
                          Case{&acuidadeDlg, "topico11.html"}}) {
        SCOPED_TRACE(c.page);
        Show(*c.dialog);
        Click(*c.dialog, "btnAjuda");
        // The viewer is found among the dialog's children, so it must be created with the dialog
        // as parent.
        auto* viewer = c.dialog->findChild<THelpViewer*>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Source().fileName(), c.page);
        // Each viewer is closed before the next dialog is driven, so it does not stay open while
        // the remaining rows run.
        viewer->close();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Saves the three dialogs as an operator fills them, into the folder VZ800_SCREENSHOTS names.
TEST_F(MedidasDialogTest, Screenshots) {
    // The case is skipped unless shots has a folder to save into; the rest only fills the dialogs
    // and saves their images.
    const ScreenshotFolder shots;
    SKIP_WITHOUT_SCREENSHOTS(shots);
    std::unique_ptr<TBLentes> lentes;
    TLenteEnsaio lente(lentes, settings);
    Show(lente);
    Type(lente, "edtEsfOD", "-1.00");
    Type(lente, "edtCilOD", "-0.50");
    Type(lente, "edtEixoOD", "180");
    // The transposition box is ticked only for the picture; the dialog is not confirmed.
    Click(lente, "chkTransporCilindro");
    EXPECT_TRUE(shots.Save(lente, "lente-ensaio"));
    TDiametroPupilar pupila(settings);
    Show(pupila);
    Type(pupila, "txtDiametroOD", "3.5");
    EXPECT_TRUE(shots.Save(pupila, "diametro-pupilar"));
    TBAcuidadeVisual acuidade;
    TAcuidadeVisual acuidadeDlg(acuidade, settings);
    Show(acuidadeDlg);
    Click(acuidadeDlg, "rgAcuidadeOD_10");
    Type(acuidadeDlg, "txtAcuidadeOD", "20/25");
    // The free item's new caption widens it at the next layout pass.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shots.Save(acuidadeDlg, "acuidade-visual"));
}

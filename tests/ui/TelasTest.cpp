// The windows of the exam path on the screens the clinics' computers have, 1280 x 1024 and
// 1920 x 1080, without a window manager (the offscreen platform, with its frame margins): the
// patient screen, the exam browser and the new-exam window fit inside the screen's available
// area, and the exam window takes all of it, its live picture growing with the room it has.
#include "ExameFixture.h"
#include "OtherScreen.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/exame/PainelProjecao.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/exames/TfrmExames.h"
#include "ui/novoexame/TNovoExame.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

using namespace GuiDriver;

namespace {

std::string Texto(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

} // namespace

// Run in a child process by the test below, on a screen of the size it asks for.
TEST_F(ExameTest, DISABLED_TheExamPathOnThisScreen) {
    if (!OtherScreen::InChild())
        GTEST_SKIP() << "run by ExamePathScreens.*, on a screen of its size";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    OtherScreen::Report("area", area);
    const auto cabe = [&](QWidget& janela, const char* nome) {
        Show(janela);
        QCoreApplication::processEvents();
        const QRect quadro = janela.frameGeometry();
        EXPECT_TRUE(area.contains(quadro)) << nome << ": " << Texto(quadro);
        OtherScreen::Report(nome, quadro);
        janela.close();
    };
    const DemoRows::Paciente& p = DemoRows::kPacientes.first();
    {
        TfrmCadastroPaciente paciente(objects);
        cabe(paciente, "paciente");
    }
    {
        TfrmExames exames(objects);
        exames.Abrir(QString::number(pacientes.first()), QString::number(p.numFicha),
                     QString::fromUtf8(p.nascimento), "73", QString::fromUtf8(p.nome));
        cabe(exames, "exames");
        // Every column of the list is in view where the screen has room for them all.
        const auto& grade = Find<QTableView>(exames, "DBGrid1");
        OtherScreen::Report("exames-colunas", QRect(0, 0, grade.horizontalHeader()->length(),
                                                    grade.horizontalScrollBar()->maximum()));
    }
    {
        TNovoExame novo(objects);
        novo.Abrir(pacientes.first(), p.numFicha, QString::fromUtf8(p.nascimento), "73",
                   QString::fromUtf8(p.nome));
        novo.CarregarResponsaveis();
        cabe(novo, "novoexame");
    }

    auto janela = Janela();
    ASSERT_TRUE(Pronta(*janela));
    EXPECT_EQ(janela->frameGeometry(), area) << Texto(janela->frameGeometry());
    OtherScreen::Report("exame", janela->frameGeometry());
    const auto& imgProj = Find<PainelProjecao>(*janela, "imgProj");
    OtherScreen::Report("imgProj", imgProj.Quadrado());
    // The picture is drawn at the size it is shown, not stretched.
    EXPECT_EQ(janela->Projecao().Imagem().size(), imgProj.Quadrado().size());
    messages.answers = {MessageService::Answer::Yes};
    Click(*janela, "spbSair");
    EXPECT_TRUE(Esperar([&] { return !janela->isVisible(); }, 10000));
}

TEST(ExamePathScreens, EveryWindowFitsAndTheExamWindowUsesTheScreen) {
    const QString teste = QStringLiteral("ExameTest.DISABLED_TheExamPathOnThisScreen");
    QMap<int, OtherScreen::Result> telas;
    for (const QSize tela : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const OtherScreen::Result r =
            OtherScreen::Run(tela, teste, OtherScreen::Platform::Offscreen);
        ASSERT_EQ(r.status, 0) << tela.width() << "x" << tela.height() << "\n"
                               << r.output.toStdString();
        ASSERT_EQ(r.measures.value("area").size(), tela) << r.output.toStdString();
        for (const char* janela : {"paciente", "exames", "novoexame", "exame", "imgProj"})
            ASSERT_TRUE(r.measures.contains(janela)) << janela;
        // The exam list takes a good part of the screen's height, and its whole width where
        // the screen has room for every column.
        EXPECT_GE(r.measures.value("exames").height(), tela.height() / 2) << tela.width();
        const QRect colunas = r.measures.value("exames-colunas");
        if (colunas.width() + 100 < tela.width()) {
            EXPECT_EQ(colunas.height(), 0) << tela.width() << ": the list scrolls sideways";
        }
        // The live picture takes the height the data panel and the status bar leave.
        EXPECT_GE(r.measures.value("imgProj").height(), tela.height() * 3 / 4) << tela.width();
        telas.insert(tela.width(), r);
    }
    EXPECT_GT(telas[1920].measures.value("imgProj").width(),
              telas[1280].measures.value("imgProj").width());
}

// An exam saved from the browser's "Novo": the exam window runs it against the simulated
// perimeter in this process and saves it, and the browser behind the dialogs lists its
// patient's exams, standing on the saved one, from the save on; "Mapas" then opens that exam.
#include "ExameFixture.h"
#include "ExamesFixture.h"
#include "ui/common/TDBGrid.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/novoexame/TNovoExame.h"
#include "ui/viewer/TGLMap3D.h"

#include <QComboBox>

using namespace GuiDriver;
using Answer = MessageService::Answer;

namespace {

QString Rotulo(QWidget& w, const char* nome) {
    return Find<QLabel>(w, nome).text();
}

} // namespace

class ExamesSalvarTest : public ExamesTest {
protected:
    ExamesSalvarTest() {
        SimOptions o;
        o.patient = PatientKind::Normal;
        o.age = 73;
        o.speed = SimSpeed::Fast;
        o.deterministic = true;
        m_sessao = std::make_unique<SimSession>(o, db.Home().path(), 7);
        objects.SetExamDevices(
            [this]() -> std::unique_ptr<SerialPort> {
                return std::make_unique<PortaSimulada>(*m_sessao);
            },
            &camera);
    }

    // What the browser shows: the exams its grid lists and the one it stands on.
    struct Lista {
        QList<int> ids;
        int atual = 0;
        int linhasDaGrade = 0;
        int linhaAtualDaGrade = -1;
        QString paciente;
    };
    Lista Mostrada(TfrmExames& b) {
        Lista l{IdsListados(), IdAtual(), 0, -1, Rotulo(b, "lblPaciente")};
        TDBGrid& grade = Grade(b, "DBGrid1");
        QAbstractItemModel& modelo = *grade.model();
        while (modelo.canFetchMore({}))
            modelo.fetchMore({});
        l.linhasDaGrade = modelo.rowCount();
        l.linhaAtualDaGrade = grade.currentIndex().row();
        return l;
    }

    // In the exam window: waits for the set-up, runs the exam to its end, saves it and leaves.
    // Returns the saved exam's ID (0 when a step failed).
    int ExameAteOFim(TfrmExameAndamento& janela) {
        if (!Esperar([&] { return Find<QPushButton>(janela, "spbIniciarPausar").isEnabled(); })) {
            ADD_FAILURE() << "the exam window never became ready";
            return 0;
        }
        Click(janela, "spbIniciarPausar");
        if (!Esperar([&] { return Rotulo(janela, "stbExamePainel1") == "Exame concluído!"; },
                     60000)) {
            ADD_FAILURE() << "the exam did not end";
            return 0;
        }
        Click(janela, "spbSalvarExame");
        const int salvo = janela.ExameSalvo();
        messages.answers.push_back(Answer::Yes);
        Click(janela, "spbSair");
        return salvo;
    }

    CameraSintetica camera;

private:
    std::unique_ptr<SimSession> m_sessao;
};

TEST_F(ExamesSalvarTest, AfterASaveTheBrowserListsItsPatientsExamsStandingOnTheSavedOne) {
    TfrmExames& b = Abrir(0);
    int salvo = 0;
    Lista comODialogo;
    {
        auto dialogo = WhenModal<TNovoExame>([&](TNovoExame& dlg) {
            Escolher(dlg, "cbNomeResponsavel", QString::fromUtf8(DemoRows::kMedicos[0].nome));
            Escolher(dlg, "cbOlho", "Olho Direito");
            Escolher(dlg, "cbPrograma", "Mácula");
            Escolher(dlg, "cbEstrategia", "Limiar Completo");
            Escolher(dlg, "cbMonitoramentoFixacao", "Desligado");
            Escolher(dlg, "cbLimiarFoveal", "Desligado");
            Escolher(dlg, "cbFlutuacao", "Desligado");
            {
                auto janela = WhenModal<TfrmExameAndamento>(
                    [&](TfrmExameAndamento& j) { salvo = ExameAteOFim(j); });
                Click(dlg, "btnOk");
            }
            // The exam window is gone; the dialog waits for another exam, the browser behind it.
            comODialogo = Mostrada(b);
            Click(dlg, "btnCancelar");
        });
        Click(b, "btnNovo");
    }
    ASSERT_NE(salvo, 0);
    EXPECT_EQ(messages.texts(),
              QStringList({"Exame salvo com sucesso", "Deseja realmente sair do teste?"}));
    const QList<int> daMaria = examesMaria + QList<int>{salvo};
    // From the save on, and after the dialog closed.
    for (const Lista& l : {comODialogo, Mostrada(b)}) {
        EXPECT_EQ(l.ids, daMaria);
        EXPECT_EQ(l.atual, salvo);
        EXPECT_EQ(l.linhasDaGrade, int(daMaria.size()));
        EXPECT_EQ(l.linhaAtualDaGrade, int(daMaria.size()) - 1);
        EXPECT_EQ(l.paciente, "Maria Aparecida Silva");
    }

    // "Mapas" opens the saved exam: Maria's macular exam of the clock's day.
    QString paciente, dataHora, titulo;
    {
        auto viewer = WhenModal<TGLMap3D>([&](TGLMap3D& v) {
            paciente = Rotulo(v, "lblPaciente");
            dataHora = Rotulo(v, "lblDataHora");
            titulo = v.windowTitle();
            Click(v, "btnFechar");
        });
        Click(b, "btnMapas");
    }
    EXPECT_EQ(paciente, "Maria Aparecida Silva");
    EXPECT_EQ(dataHora, "10/06/2024 14:30:00");
    EXPECT_EQ(titulo, "Mácula - Limiar Completo");
    EXPECT_EQ(IdAtual(), salvo);
}

// The record operations a clinic with a large register waits for, on a generated database of
// 100,000 patients and 500,000 exams (made on the first run, kept in the build folder).

#include "BenchRegister.h"
#include "ExameExemplo.h"
#include "core/AppHome.h"
#include "core/MessageService.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace BenchRegister;

// One connection for every benchmark, as the program keeps one for its whole run.
TDMVovaveruze& Dm() {
    static TDMVovaveruze* dm = [] {
        auto* d = new TDMVovaveruze;
        if (d->ConnectDatabase(Database()) != 0) {
            std::fprintf(stderr, "cannot open the benchmark database\n");
            std::exit(1);
        }
        return d;
    }();
    return *dm;
}

// What the search grid waits for: the first page of the matches.
void BM_FindByNomeInfixo(benchmark::State& state, const char* texto) {
    TBPaciente paciente(Dm());
    for (auto _ : state) {
        paciente.FindByNome(QString::fromUtf8(texto));
        benchmark::DoNotOptimize(Dm().IBQueryPaciente.FetchMore(TDataSetModel::kPagina));
    }
}
BENCHMARK_CAPTURE(BM_FindByNomeInfixo, comum, "ilva")->Unit(benchmark::kMillisecond);
// No patient matches: every name is read.
BENCHMARK_CAPTURE(BM_FindByNomeInfixo, nenhum, "xyzw")->Unit(benchmark::kMillisecond);

void BM_SelectExamesPacienteAtual(benchmark::State& state) {
    TBPaciente paciente(Dm());
    TBExame exame(Dm());
    int ficha = 1;
    for (auto _ : state) {
        state.PauseTiming();
        paciente.FindByNumFicha(1 + (ficha++ * 7919) % kPacientes);
        state.ResumeTiming();
        exame.SelectExamesPacienteAtual();
        benchmark::DoNotOptimize(exame.GetID());
    }
}
BENCHMARK(BM_SelectExamesPacienteAtual)->Unit(benchmark::kMillisecond);

void BM_SaveExameComVinculoECommit(benchmark::State& state) {
    TBExame exame(Dm());
    const TValoresExame v = ExameExemplo(4242, "Dr. " + NomeDe(37).left(36),
                                         PontosDe(1).split("\r\n", Qt::SkipEmptyParts));
    for (auto _ : state) {
        exame.SetExame(v, {});
        benchmark::DoNotOptimize(exame.SaveExame());
    }
}
BENCHMARK(BM_SaveExameComVinculoECommit)->Unit(benchmark::kMillisecond);

void BM_PrimeiraPaginaDaGradeDePacientes(benchmark::State& state) {
    TBPaciente paciente(Dm());
    TDataSetModel& grade = Dm().DataSourceQueryPaciente;
    for (auto _ : state) {
        paciente.SortByNome();
        grade.fetchMore();
        benchmark::DoNotOptimize(grade.rowCount());
    }
}
BENCHMARK(BM_PrimeiraPaginaDaGradeDePacientes)->Unit(benchmark::kMillisecond);

void BM_UpdateIdades(benchmark::State& state) {
    TBPaciente paciente(Dm());
    for (auto _ : state)
        paciente.UpdateIdades();
}
BENCHMARK(BM_UpdateIdades)->Unit(benchmark::kMillisecond)->Iterations(3);

// The refresh as one procedure call per patient of the list, for comparison.
void BM_UpdateIdadesLinhaALinha(benchmark::State& state) {
    TDMVovaveruze& dm = Dm();
    for (auto _ : state) {
        TDMVovaveruze::TWork work(dm);
        TDataSet& lista = dm.IBQueryPaciente;
        lista.SetSQL("SELECT * FROM Paciente");
        lista.Open();
        TDataSet& op = dm.IBQueryPacienteOperation;
        op.SetSQL("Execute Procedure UpdateIdade :idPaciente");
        for (; !lista.Eof(); lista.Next()) {
            op.SetParam("idPaciente", lista.AsInteger("ID"));
            op.ExecSQL();
        }
        work.Commit();
    }
}
BENCHMARK(BM_UpdateIdadesLinhaALinha)->Unit(benchmark::kMillisecond)->Iterations(1);

class Silent : public MessageService {
public:
    Answer show(const QString& text, const QString&, Buttons, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return Answer::Ok;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    AppHome::set(QStringLiteral(VZ800_BIN_DIR));
    Silent messages;
    MessageServiceScope scope(messages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

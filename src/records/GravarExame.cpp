#include "records/GravarExame.h"

#include "core/Convert.h"
#include "core/VzError.h"
#include "exam/TDataObject.h"
#include "records/DatabaseError.h"
#include "records/TBDate.h"
#include "records/TBExame.h"

int GravarExame(TDMVovaveruze& dm, const TDataObject& dados, int idPaciente, int numFicha) {
    const std::optional<QDate> data = TBDate::ParseDate(dados.GetData());
    const QTime hora = QTime::fromString(dados.GetHora(), QStringLiteral("hh:mm:ss"));
    if (!data || !hora.isValid())
        throw VzError(QStringLiteral("Data ou hora do exame inválida: %1 %2")
                          .arg(dados.GetData(), dados.GetHora()));

    TValoresExame v;
    v.idPaciente = idPaciente;
    v.numFicha = numFicha;
    v.nomePaciente = dados.GetNomePaciente();
    v.nomeMedico = dados.GetResponsavel();
    v.data = *data;
    v.hora = hora;
    v.programa = dados.GetPrograma();
    v.estrategia = dados.GetEstrategia();
    v.olho = dados.GetNomeOlho();
    v.monitoraMC = dados.GetMonitoramento();
    v.tamEstimulo = dados.GetTamEstimulo();
    v.corEstimulo = dados.GetCorEstimulo();
    v.tipoFixacao = dados.GetTipoFixacao();
    v.limiarFoveal = dados.GetLimiarFovealTexto();
    v.acuidade = dados.GetAcuidade();
    v.rxEsf = dados.GetRxEsf();
    v.rxCil = dados.GetRxCil();
    v.rxEixo = dados.GetRxEixo();
    v.diamPup = dados.GetDiamPup();
    v.duracao = dados.GetDuracao();
    v.pf = dados.GetPf();
    v.fn = dados.GetFn();
    v.fp = dados.GetFp();
    v.totalPontos = dados.GetTotalPontos();
    v.flutuacao = dados.GetFlutuacao();
    v.md = dados.GetMd();
    v.psd = dados.GetPsd();
    v.sf = dados.GetSf();
    v.cpsd = dados.GetCpsd();
    v.background = dados.GetBackground();
    v.idade = StrToInt(dados.GetIdade());
    v.ght = dados.GetGht();
    v.diagnostico = dados.GetDiagnosticoTexto();
    v.observacao = dados.GetObservacaoTexto();
    v.fileXYZ = dados.GetResultado();

    TBExame exame(dm);
    exame.SetExame(v, dados.GetDadosPac());
    return exame.SaveExame();
}

void AtualizarListaExames(TDMVovaveruze& dm, int idSalvo) {
    try {
        TBExame exame(dm);
        if (!exame.SelectExame(idSalvo))
            throw DatabaseError(QStringLiteral("o exame não foi encontrado"));
        exame.SelectExamesPacienteAt(exame.GetIDPaciente(), idSalvo);
    } catch (const VzError& e) {
        throw DatabaseError(QStringLiteral("O exame %1 foi gravado, mas a lista de exames não pôde "
                                           "ser atualizada: %2")
                                .arg(idSalvo)
                                .arg(e.message()));
    }
}

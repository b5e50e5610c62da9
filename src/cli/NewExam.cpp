#include "cli/NewExam.h"

#include "core/Clock.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/ProgramaPersonalizado.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"
#include "records/PatientReader.h"
#include "records/TBDate.h"
#include "records/TBMedico.h"
#include "records/TDMVovaveruze.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "setup/NovoExame.h"
#include "setup/TEscolhasNovoExame.h"
#include "setup/TNDataObject.h"

#include <QDir>

namespace {

using Lista = TEscolhasNovoExame::Lista;

// The lists' names in the command line's messages.
QString rotulo(Lista lista) {
    switch (lista) {
    case Lista::Olho:
        return QStringLiteral("Olho");
    case Lista::Programa:
        return QStringLiteral("Programa");
    case Lista::Estrategia:
        return QStringLiteral("Estratégia");
    case Lista::Monitoramento:
        return QStringLiteral("Monitoramento");
    case Lista::Alvo:
        return QStringLiteral("Alvo de fixação");
    case Lista::Foveal:
        return QStringLiteral("Limiar foveal");
    case Lista::Flutuacao:
        return QStringLiteral("Flutuação");
    case Lista::Cor:
        return QStringLiteral("Cor do estímulo");
    case Lista::Tamanho:
        return QStringLiteral("Tamanho do estímulo");
    case Lista::NumListas:
        break;
    }
    return {};
}

// The command line names its choices all at once, not one after another as the operator does:
// a choice it names stands as given, as the window's DEFAULTS do, and one it leaves out keeps
// its DEFAULTS entry. What the program or the strategy fixes holds against both, as it does for
// the operator: a choice left out takes it, and a named one must be it. A Screening exam with
// a foveal phase would store a seen/not-seen mark as the foveal threshold.
void take(TEscolhasNovoExame& escolhas, Lista lista, const QString& chosen) {
    const QString programa = escolhas.Texto(Lista::Programa);
    const QString estrategia = escolhas.Texto(Lista::Estrategia);
    const QString fixedByProgram = TEscolhasNovoExame::ExigenciaDoPrograma(programa, lista);
    const QString fixed = !fixedByProgram.isEmpty()
                              ? fixedByProgram
                              : TEscolhasNovoExame::ExigenciaDaEstrategia(estrategia, lista);
    if (chosen.isEmpty()) {
        if (!fixed.isEmpty())
            escolhas.Mostrar(lista, fixed);
        else if (!escolhas.ErroPadrao(lista).isEmpty())
            throw SettingsError(escolhas.ErroPadrao(lista));
        return;
    }
    if (!escolhas.Mostrar(lista, chosen))
        throw VzError(QStringLiteral("%1 \"%2\" não existe; as opções são: %3")
                          .arg(rotulo(lista), chosen,
                               TEscolhasNovoExame::Itens(lista).join(QStringLiteral(", "))));
    if (fixed.isEmpty() || chosen == fixed)
        return;
    if (lista == Lista::Alvo)
        throw VzError(TEscolhasNovoExame::RecusaAlvo());
    if (lista == Lista::Flutuacao && programa == ProgramNameFromIndex(kPersonalizado))
        throw VzError(QStringLiteral("Programas personalizados não medem a flutuação "
                                     "(--fluctuation Desligado)."));
    if (fixedByProgram.isEmpty())
        throw VzError(QStringLiteral("A estratégia \"%1\" exige %2 \"%3\".")
                          .arg(estrategia, rotulo(lista), fixed));
    throw VzError(
        QStringLiteral("O programa \"%1\" exige %2 \"%3\".").arg(programa, rotulo(lista), fixed));
}

// One of the program list's names, or a personal program by its name, which it looks up.
void takeProgram(TEscolhasNovoExame& escolhas, const QString& chosen,
                 std::optional<TProgr>& personalizado) {
    QString nome = chosen;
    if (nome.isEmpty()) {
        take(escolhas, Lista::Programa, nome);
        nome = escolhas.Texto(Lista::Programa);
    }
    const QStringList items = ListaVocabulario(Vocabulario::Programa);
    if (items.contains(nome)) {
        escolhas.Mostrar(Lista::Programa, nome);
        return;
    }
    if (!personalizado) {
        try {
            personalizado = ProgramaPersonalizado::Procurar(ProgramaPersonalizado::Pasta(), nome);
        } catch (const ProgramaPersonalizado::ProgramaNaoEncontrado& e) {
            throw VzError(QStringLiteral("Programa \"%1\" não existe; as opções são: %2, ou um "
                                         "programa personalizado pelo nome. %3")
                              .arg(nome, items.join(QStringLiteral(", ")), e.message()));
        }
    }
    escolhas.Mostrar(Lista::Programa, ProgramNameFromIndex(kPersonalizado));
}

} // namespace

NewExam NewExam::For(TDMVovaveruze& dm, int idPaciente, const QString& responsavel) {
    NewExam e;
    const PacienteExame paciente = ReadPaciente(dm, idPaciente);
    e.idPaciente = paciente.id;
    e.numFicha = paciente.numFicha;
    e.nomePaciente = paciente.nome;
    e.nascimento = paciente.nascimento;

    TBMedico medico(dm);
    if (medico.GetIDByNome(responsavel) == 0)
        throw VzError(QStringLiteral("Médico \"%1\" não cadastrado").arg(responsavel));
    e.responsavel = responsavel;
    return e;
}

void NewExam::FetchEarlierExam(TDMVovaveruze& dm, const TBIniSettings& s) {
    TEscolhasNovoExame escolhas;
    escolhas.Padroes(s);
    take(escolhas, Lista::Estrategia, estrategia);
    takeProgram(escolhas, programa, personalizado);
    take(escolhas, Lista::Olho, olho);
    TNDataObject n;
    n.SetIdPaciente(idPaciente);
    escolhas.Preencher(n);
    anteriores = NovoExame::ExameAnterior(dm, n);
    // Every personal program is stored as "Personalizado": the earlier one must be this one.
    if (anteriores && personalizado)
        ProgramaPersonalizado::ConferirExameAnterior(
            *anteriores,
            ProgramaPersonalizado::LerPontos(
                QDir(ProgramaPersonalizado::Pasta()).filePath(personalizado->arquivoPontos)));
}

void NewExam::Prepare(const TBIniSettings& s, TEstadoExame& state, TDataObject& dados) const {
    if (responsavel.isEmpty())
        throw VzError(QStringLiteral("Favor selecionar o nome do responsável pelo exame."));
    TEscolhasNovoExame escolhas;
    escolhas.Padroes(s);
    std::optional<TProgr> pessoal = personalizado;
    take(escolhas, Lista::Olho, olho);
    takeProgram(escolhas, programa, pessoal);
    take(escolhas, Lista::Estrategia, estrategia);
    take(escolhas, Lista::Monitoramento, monitoramento);
    take(escolhas, Lista::Alvo, alvoFixacao);
    take(escolhas, Lista::Foveal, limiarFoveal);
    take(escolhas, Lista::Flutuacao, flutuacao);
    take(escolhas, Lista::Tamanho, tamEstimulo);
    take(escolhas, Lista::Cor, corEstimulo);
    TNDataObject n;
    n.SetIdPaciente(idPaciente);
    n.SetNomePaciente(nomePaciente);
    n.SetResponsavel(responsavel);
    escolhas.Preencher(n);
    // No trial lens, pupil or acuity is measured from the command line.
    n.MontarLente();
    n.MontarAcuidade();
    TBDate hoje;
    n.SetHora(hoje.HoraAgora());
    n.SetData(hoje.DataHoje());
    n.SetIdade(QString::number(TBDate::IdadeEm(nascimento, Clock::current().today())));
    n.SetDataNascimento(TBDate::FormatDate(nascimento));
    NovoExame::Preparar(n, anteriores, s, state, dados);
    if (pessoal)
        ProgramaPersonalizado::Selecionar(state, *pessoal, -1);
}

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
#include "setup/TNDataObject.h"

#include <QDir>

namespace {

// The chosen text, or the list entry the settings name by its position.
QString choice(const QString& chosen, Vocabulario lista, const TBIniSettings& settings,
               TBIniSettings::Key key, const QString& what) {
    const QStringList items = ListaVocabulario(lista);
    if (!chosen.isEmpty()) {
        if (!items.contains(chosen))
            throw VzError(QStringLiteral("%1 \"%2\" não existe; as opções são: %3")
                              .arg(what, chosen, items.join(QStringLiteral(", "))));
        return chosen;
    }
    return items[SettingsRange::Whole(settings, key, 0, int(items.size()) - 1)];
}

// The program list's name, or "Personalizado" for a personal program, which it looks up.
QString programName(const QString& chosen, const TBIniSettings& settings,
                    std::optional<TProgr>& personalizado) {
    const QStringList items = ListaVocabulario(Vocabulario::Programa);
    if (chosen.isEmpty() || items.contains(chosen))
        return choice(chosen, Vocabulario::Programa, settings, TBIniSettings::Program,
                      QStringLiteral("Programa"));
    if (!personalizado) {
        try {
            personalizado = ProgramaPersonalizado::Procurar(ProgramaPersonalizado::Pasta(), chosen);
        } catch (const ProgramaPersonalizado::ProgramaNaoEncontrado& e) {
            throw VzError(QStringLiteral("Programa \"%1\" não existe; as opções são: %2, ou um "
                                         "programa personalizado pelo nome. %3")
                              .arg(chosen, items.join(QStringLiteral(", ")), e.message()));
        }
    }
    return ProgramNameFromIndex(kPersonalizado);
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
    TNDataObject n;
    n.SetIdPaciente(idPaciente);
    n.SetEstrategia(choice(estrategia, Vocabulario::Estrategia, s, TBIniSettings::Strategy,
                           QStringLiteral("Estratégia")));
    n.SetNomePrograma(programName(programa, s, personalizado));
    n.SetNomeOlho(choice(olho, Vocabulario::Olho, s, TBIniSettings::Eye, QStringLiteral("Olho")));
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
    // The choices left out take the DEFAULTS entries, as the dialog shows them.
    TNDataObject n;
    n.SetIdPaciente(idPaciente);
    n.SetNomePaciente(nomePaciente);
    n.SetResponsavel(responsavel);
    n.SetNomeOlho(choice(olho, Vocabulario::Olho, s, TBIniSettings::Eye, QStringLiteral("Olho")));
    n.SetOlho(int(ListaVocabulario(Vocabulario::Olho).indexOf(n.GetNomeOlho())));
    std::optional<TProgr> pessoal = personalizado;
    n.SetNomePrograma(programName(programa, s, pessoal));
    n.SetPrograma(NovoExame::IndicePrograma(n.GetNomePrograma()));
    n.SetEstrategia(choice(estrategia, Vocabulario::Estrategia, s, TBIniSettings::Strategy,
                           QStringLiteral("Estratégia")));
    n.SetMonitoramento(choice(monitoramento, Vocabulario::Monitoramento, s,
                              TBIniSettings::Monitoring, QStringLiteral("Monitoramento")));
    // Choosing "Mácula" in the dialog turns the target to "Inferior Maior", and the dialog
    // refuses any other target for it.
    QString alvo = alvoFixacao;
    if (alvo.isEmpty() && n.GetPrograma() == kMacula)
        alvo = QStringLiteral("Inferior Maior");
    n.SetAlvoFixacao(choice(alvo, Vocabulario::AlvoFixacao, s, TBIniSettings::FixationTarget,
                            QStringLiteral("Alvo de fixação")));
    if (n.GetPrograma() == kMacula && n.GetAlvoFixacao() != QLatin1String("Inferior Maior"))
        throw VzError(QStringLiteral(
            "O programa selecionado não é compatível com o alvo de fixação selecionado!"));
    n.SetIdxLimiarFoveal(
        int(ListaVocabulario(Vocabulario::LimiarFoveal)
                .indexOf(choice(limiarFoveal, Vocabulario::LimiarFoveal, s,
                                TBIniSettings::FovealThreshold, QStringLiteral("Limiar foveal")))));
    // A personal program has no points to re-determine: the dialog turns the fluctuation off
    // and locks it.
    if (pessoal) {
        if (flutuacao == QLatin1String("Ligado"))
            throw VzError(QStringLiteral("Programas personalizados não medem a flutuação "
                                         "(--fluctuation Desligado)."));
        n.SetFlutuacao(QStringLiteral("Desligado"));
    } else {
        n.SetFlutuacao(choice(flutuacao, Vocabulario::Flutuacao, s, TBIniSettings::Fluctuation,
                              QStringLiteral("Flutuação")));
    }
    n.SetTamEstimulo(choice(tamEstimulo, Vocabulario::TamEstimulo, s, TBIniSettings::StimulusSize,
                            QStringLiteral("Tamanho do estímulo")));
    n.SetCorEstimulo(choice(corEstimulo, Vocabulario::CorEstimulo, s, TBIniSettings::StimulusColor,
                            QStringLiteral("Cor do estímulo")));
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

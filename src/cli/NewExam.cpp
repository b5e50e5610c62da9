#include "cli/NewExam.h"

#include "core/Clock.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/RunSettings.h"
#include "engine/UConstantes.h"
#include "engine/UFuncoes.h"
#include "exam/TDataObject.h"
#include "records/TBDate.h"
#include "records/TBExame.h"
#include "records/TBMedico.h"
#include "records/TDMVovaveruze.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <algorithm>

namespace {

const QString kLimiarCompleto = QStringLiteral("Limiar Completo");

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

} // namespace

NewExam NewExam::For(TDMVovaveruze& dm, int idPaciente, const QString& responsavel) {
    NewExam e;
    TDataSet& pacientes = dm.IBQueryPaciente;
    pacientes.SetSQL(QStringLiteral("SELECT * FROM Paciente WHERE ID = :ID"));
    pacientes.SetParam(QStringLiteral("ID"), idPaciente);
    pacientes.Open();
    if (pacientes.IsEmpty())
        throw VzError(QStringLiteral("Paciente %1 não encontrado").arg(idPaciente));
    e.idPaciente = idPaciente;
    e.numFicha = pacientes.AsInteger(QStringLiteral("NUMFICHA"));
    e.nomePaciente = pacientes.AsString(QStringLiteral("NOME"));
    e.nascimento = pacientes.AsDate(QStringLiteral("DATANASCIMENTO"));

    TBMedico medico(dm);
    if (medico.GetIDByNome(responsavel) == 0)
        throw VzError(QStringLiteral("Médico \"%1\" não cadastrado").arg(responsavel));
    e.responsavel = responsavel;
    return e;
}

namespace {

bool isFastStrategy(const QString& estrategia) {
    return estrategia == QStringLiteral("Limiar Rápido") ||
           estrategia == QLatin1String("LimiarRapido2");
}

} // namespace

void NewExam::FetchEarlierExam(TDMVovaveruze& dm, const TBIniSettings& s) {
    const QString nomeEstrategia = choice(estrategia, Vocabulario::Estrategia, s,
                                          TBIniSettings::Strategy, QStringLiteral("Estratégia"));
    if (!isFastStrategy(nomeEstrategia))
        return;
    const QString nomePrograma = choice(programa, Vocabulario::Programa, s, TBIniSettings::Program,
                                        QStringLiteral("Programa"));
    const QString nomeOlho =
        choice(olho, Vocabulario::Olho, s, TBIniSettings::Eye, QStringLiteral("Olho"));
    TBExame exames(dm);
    anteriores.reset();
    if (exames.ExistsExameAnterior(idPaciente, nomePrograma, nomeOlho, kLimiarCompleto))
        anteriores = exames.GetFileXYZAnterior(idPaciente, nomePrograma, nomeOlho, kLimiarCompleto);
}

void NewExam::Prepare(const TBIniSettings& s, TEstadoExame& state, TDataObject& dados) const {
    if (responsavel.isEmpty())
        throw VzError(QStringLiteral("Favor selecionar o nome do responsável pelo exame."));
    // Everything the run reads from the settings, before anything is taken from them.
    RunSettings::Check(s);
    const QString nomeOlho =
        choice(olho, Vocabulario::Olho, s, TBIniSettings::Eye, QStringLiteral("Olho"));
    const QString nomePrograma = choice(programa, Vocabulario::Programa, s, TBIniSettings::Program,
                                        QStringLiteral("Programa"));
    const QString nomeEstrategia = choice(estrategia, Vocabulario::Estrategia, s,
                                          TBIniSettings::Strategy, QStringLiteral("Estratégia"));
    const QString monitoramentoTexto =
        choice(monitoramento, Vocabulario::Monitoramento, s, TBIniSettings::Monitoring,
               QStringLiteral("Monitoramento"));
    const int indicePrograma = ProgramIndexFromName(nomePrograma);
    // Choosing "Mácula" turns the target to "Inferior Maior"; no other target suits it.
    QString alvo = alvoFixacao;
    if (alvo.isEmpty() && indicePrograma == kMacula)
        alvo = QStringLiteral("Inferior Maior");
    alvo = choice(alvo, Vocabulario::AlvoFixacao, s, TBIniSettings::FixationTarget,
                  QStringLiteral("Alvo de fixação"));
    if (indicePrograma == kMacula && alvo != QLatin1String("Inferior Maior"))
        throw VzError(QStringLiteral(
            "O programa selecionado não é compatível com o alvo de fixação selecionado!"));
    const QString foveal = choice(limiarFoveal, Vocabulario::LimiarFoveal, s,
                                  TBIniSettings::FovealThreshold, QStringLiteral("Limiar foveal"));
    const QString flutuacaoTexto = choice(flutuacao, Vocabulario::Flutuacao, s,
                                          TBIniSettings::Fluctuation, QStringLiteral("Flutuação"));
    const QString tamanho =
        choice(tamEstimulo, Vocabulario::TamEstimulo, s, TBIniSettings::StimulusSize,
               QStringLiteral("Tamanho do estímulo"));
    const QString cor = choice(corEstimulo, Vocabulario::CorEstimulo, s,
                               TBIniSettings::StimulusColor, QStringLiteral("Cor do estímulo"));
    const int indiceOlho = nomeOlho == QLatin1String("Olho Direito") ? 0 : 1;

    if (isFastStrategy(nomeEstrategia) && !anteriores)
        throw VzError(QStringLiteral(
            "Número de exames insuficiente para a utilização da estratégia selecionada!"));

    TBDate hoje;
    const int idade = TBDate::IdadeEm(nascimento, Clock::current().today());
    TExame& e = state.exame;
    e = TExame{};
    e.responsavel = responsavel;
    e.olho = std::uint8_t(indiceOlho);
    e.programa = std::uint8_t(indicePrograma);
    e.estrategia = nomeEstrategia;
    e.monitoramento = monitoramentoTexto.left(12);
    e.alvoFixacao = alvo;
    e.idade = std::uint8_t(std::clamp(idade, 0, 255));
    if (isFastStrategy(nomeEstrategia))
        e.pontosAnteriores = anteriores;
    e.faseFoveal = foveal == QLatin1String("Ligado") ? 1 : 0;
    e.limiarFoveal = 100;
    e.tamEstimulo = tamanho.left(3);
    e.corEstimulo = cor.left(10);
    e.flutuacao = flutuacaoTexto == QLatin1String("Ligado") ? 1 : 0;
    state.flutuacaoLigada = e.flutuacao == 1;

    // No trial lens, pupil or acuity was measured: the dialog's summary with empty values.
    dados = TDataObject{};
    dados.SetIdentificacao(responsavel, nomePaciente, QString::number(idade), hoje.DataHoje(),
                           hoje.HoraAgora(), TBDate::FormatDate(nascimento),
                           QStringLiteral("Esf:    Cil:    Eixo: "), nomeOlho, QString());
    dados.SetEstimulo(cor, tamanho);
    dados.SetPrograma(nomePrograma);
    dados.SetEstrategia(nomeEstrategia);
    dados.SetFlutuacao(flutuacaoTexto);
    dados.SetBrilhoVideo(std::int16_t(SettingsRange::Whole(s, TBIniSettings::Brightness, 0, 100)));
    dados.SetHardware(s.GetFirstStage(), s.GetSecondStage(), s.GetBowlIntensity(),
                      s.GetStimulusPresentationTime(), s.GetEnginesSpeed());
    dados.SetMonitoramento(monitoramentoTexto);
    dados.SetTipoFixacao(alvo);
}

#include "setup/NovoExame.h"

#include "core/Convert.h"
#include "engine/RunSettings.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "records/TBExame.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "setup/TEscolhasNovoExame.h"
#include "setup/TNDataObject.h"

#include <limits>
#include <utility>

namespace {

const QString kLimiarCompleto = QStringLiteral("Limiar Completo");

// The eye monitor's brightness: a camera's 0 to 255 or a board's -500 to +497.
constexpr int kBrilhoMinimo = -500;
constexpr int kBrilhoMaximo = 497;

// A list text must be one of its items; an empty one means the list has no selection.
void conferirLista(const QString& texto, TEscolhasNovoExame::Lista lista) {
    const QString rotulo = TEscolhasNovoExame::Rotulo(lista);
    if (texto.isEmpty())
        throw RecusaExame(QStringLiteral("Favor selecionar um item da lista \"%1\".").arg(rotulo));
    const QStringList itens = TEscolhasNovoExame::Itens(lista);
    if (!itens.contains(texto))
        throw VzError(QStringLiteral("%1 \"%2\" não existe; as opções são: %3")
                          .arg(rotulo, texto, itens.join(QStringLiteral(", "))));
}

double real(const QString& texto) {
    return texto.isEmpty() ? 0.0 : StrToFloat(texto);
}

} // namespace

bool NovoExame::EstrategiaRapida(const QString& estrategia) {
    return estrategia == QStringLiteral("Limiar Rápido") ||
           estrategia == QLatin1String("LimiarRapido2");
}

int NovoExame::IndicePrograma(const QString& texto) {
    const int i = int(ListaVocabulario(Vocabulario::Programa).indexOf(texto));
    return i >= 0 ? i : int(kPersonalizado);
}

std::optional<QStringList> NovoExame::ExameAnterior(TDMVovaveruze& dm, const TNDataObject& n) {
    if (!EstrategiaRapida(n.GetEstrategia()))
        return std::nullopt;
    TBExame exames(dm);
    if (!exames.ExistsExameAnterior(n.GetIdPaciente(), n.GetNomePrograma(), n.GetNomeOlho(),
                                    kLimiarCompleto))
        return std::nullopt;
    return exames.GetFileXYZAnterior(n.GetIdPaciente(), n.GetNomePrograma(), n.GetNomeOlho(),
                                     kLimiarCompleto);
}

void NovoExame::Preparar(TNDataObject& n, const std::optional<QStringList>& anteriores,
                         const TBIniSettings& s, TEstadoExame& state, TDataObject& dados) {
    // The operator's choices, in the order the dialog has always checked them.
    if (n.GetResponsavel().isEmpty())
        throw RecusaExame(QStringLiteral("Favor selecionar o nome do responsável pelo exame."));
    using Lista = TEscolhasNovoExame::Lista;
    conferirLista(n.GetNomeOlho(), Lista::Olho);
    // A personal program ("Personalizado") is chosen in its own window, after these checks.
    conferirLista(n.GetNomePrograma(), Lista::Programa);
    conferirLista(n.GetEstrategia(), Lista::Estrategia);
    conferirLista(n.GetMonitoramento(), Lista::Monitoramento);
    conferirLista(n.GetAlvoFixacao(), Lista::Alvo);
    const QStringList foveal = TEscolhasNovoExame::Itens(Lista::Foveal);
    const int idxFoveal = n.GetIdxLimiarFoveal();
    conferirLista(idxFoveal >= 0 && idxFoveal < foveal.size() ? foveal[idxFoveal] : QString(),
                  Lista::Foveal);
    conferirLista(n.GetFlutuacao(), Lista::Flutuacao);
    conferirLista(n.GetCorEstimulo(), Lista::Cor);
    conferirLista(n.GetTamEstimulo(), Lista::Tamanho);
    const int olho = int(ListaVocabulario(Vocabulario::Olho).indexOf(n.GetNomeOlho()));
    const int programa = IndicePrograma(n.GetNomePrograma());
    if (olho != n.GetOlho() || programa != n.GetPrograma())
        throw VzError(QStringLiteral("Olho ou programa do exame incoerentes."));
    if (EstrategiaRapida(n.GetEstrategia()) && !anteriores)
        throw RecusaExame(QStringLiteral(
            "Número de exames insuficiente para a utilização da estratégia selecionada!"));

    // Every conversion before anything is written.
    RunSettings::Check(s);
    const int idade = StrToInt(n.GetIdade());
    if (idade < 0 || idade > std::numeric_limits<std::uint8_t>::max())
        throw VzError(QStringLiteral("Idade do paciente inválida: %1").arg(idade));
    const bool os = olho != 0;
    const double rxEsf = real(os ? n.GetEsfOS() : n.GetEsfOD());
    const double rxCil = real(os ? n.GetCilOS() : n.GetCilOD());
    const double rxEixo = real(os ? n.GetEixoOS() : n.GetEixoOD());
    const double diamPup = real(os ? n.GetDiamPupOS() : n.GetDiamPupOD());
    const int brilho =
        SettingsRange::Whole(s, TBIniSettings::Brightness, kBrilhoMinimo, kBrilhoMaximo);
    TDataObject novo;
    novo.SetHardware(s.GetFirstStage(), s.GetSecondStage(), s.GetBowlIntensity(),
                     s.GetStimulusPresentationTime(), s.GetEnginesSpeed());

    // The tested eye's fields that were never entered read as zero from now on.
    using Campo =
        std::pair<const QString& (TNDataObject::*)() const, void (TNDataObject::*)(const QString&)>;
    const Campo campos[] = {
        {os ? &TNDataObject::GetEsfOS : &TNDataObject::GetEsfOD,
         os ? &TNDataObject::SetEsfOS : &TNDataObject::SetEsfOD},
        {os ? &TNDataObject::GetCilOS : &TNDataObject::GetCilOD,
         os ? &TNDataObject::SetCilOS : &TNDataObject::SetCilOD},
        {os ? &TNDataObject::GetEixoOS : &TNDataObject::GetEixoOD,
         os ? &TNDataObject::SetEixoOS : &TNDataObject::SetEixoOD},
        {os ? &TNDataObject::GetDiamPupOS : &TNDataObject::GetDiamPupOD,
         os ? &TNDataObject::SetDiamPupOS : &TNDataObject::SetDiamPupOD},
    };
    for (const auto& [get, set] : campos) {
        if ((n.*get)().isEmpty())
            (n.*set)(QStringLiteral("0"));
    }

    TExame& e = state.exame;
    e = TExame{};
    e.responsavel = n.GetResponsavel();
    e.olho = std::uint8_t(olho);
    e.programa = std::uint8_t(programa);
    e.estrategia = n.GetEstrategia();
    e.monitoramento = n.GetMonitoramento().left(12);
    e.alvoFixacao = n.GetAlvoFixacao();
    e.idade = std::uint8_t(idade);
    if (EstrategiaRapida(n.GetEstrategia()))
        e.pontosAnteriores = anteriores;
    e.faseFoveal = idxFoveal == 1 ? 1 : 0;
    e.limiarFoveal = 100;
    e.tamEstimulo = n.GetTamEstimulo().left(3);
    e.corEstimulo = n.GetCorEstimulo().left(10);
    e.acuidade = n.GetAcuidade();
    e.rxEsf = rxEsf;
    e.rxCil = rxCil;
    e.rxEixo = rxEixo;
    e.diamPup = diamPup;
    e.flutuacao = n.GetFlutuacao() == QLatin1String("Ligado") ? 1 : 0;
    state.flutuacaoLigada = e.flutuacao == 1;

    novo.SetIdentificacao(n.GetResponsavel(), n.GetNomePaciente(), n.GetIdade(), n.GetData(),
                          n.GetHora(), n.GetDataNascimento(), n.GetLente(), n.GetNomeOlho(),
                          n.GetAcuidade());
    novo.SetEstimulo(n.GetCorEstimulo(), n.GetTamEstimulo());
    novo.SetPrograma(n.GetNomePrograma());
    novo.SetEstrategia(n.GetEstrategia());
    novo.SetFlutuacao(n.GetFlutuacao());
    novo.SetBrilhoVideo(std::int16_t(brilho));
    novo.SetMonitoramento(n.GetMonitoramento());
    novo.SetTipoFixacao(n.GetAlvoFixacao());
    dados = std::move(novo);
}

#include "setup/TEscolhasNovoExame.h"

#include "exam/Vocabulario.h"
#include "settings/SettingsRange.h"
#include "setup/NovoExame.h"
#include "setup/TNDataObject.h"

namespace {

const QString kLigado = QStringLiteral("Ligado");
const QString kDesligado = QStringLiteral("Desligado");
const QString kInferiorMaior = QStringLiteral("Inferior Maior");
const QString kScreening = QStringLiteral("Screening");
const QString kLimiarRapido2 = QStringLiteral("LimiarRapido2");

using Lista = TEscolhasNovoExame::Lista;

struct Definicao {
    Vocabulario vocabulario;
    const char* rotulo;
    TBIniSettings::Key padrao;
};

const Definicao kDefinicoes[Lista::NumListas] = {
    {Vocabulario::Olho, "Olho", TBIniSettings::Eye},
    {Vocabulario::Programa, "Programa", TBIniSettings::Program},
    {Vocabulario::Estrategia, "Estratégia", TBIniSettings::Strategy},
    {Vocabulario::Monitoramento, "Monitoramento de fixação", TBIniSettings::Monitoring},
    {Vocabulario::AlvoFixacao, "Alvo de Fixação", TBIniSettings::FixationTarget},
    {Vocabulario::LimiarFoveal, "Limiar Foveal", TBIniSettings::FovealThreshold},
    {Vocabulario::Flutuacao, "Flutuação", TBIniSettings::Fluctuation},
    {Vocabulario::CorEstimulo, "Cor Estimulo", TBIniSettings::StimulusColor},
    {Vocabulario::TamEstimulo, "Tamanho Estimulo", TBIniSettings::StimulusSize},
};

} // namespace

QStringList TEscolhasNovoExame::Itens(Lista lista) {
    QStringList itens = ListaVocabulario(kDefinicoes[lista].vocabulario);
    if (lista == Programa)
        itens << ProgramNameFromIndex(kPersonalizado);
    return itens;
}

QString TEscolhasNovoExame::Rotulo(Lista lista) {
    return QString::fromUtf8(kDefinicoes[lista].rotulo);
}

TBIniSettings::Key TEscolhasNovoExame::ChavePadrao(Lista lista) {
    return kDefinicoes[lista].padrao;
}

QString TEscolhasNovoExame::ExigenciaDoPrograma(const QString& programa, Lista lista) {
    if (lista == Alvo && programa == ProgramNameFromIndex(kMacula))
        return kInferiorMaior;
    // A personal program has no points to determine twice.
    if (lista == Flutuacao && programa == ProgramNameFromIndex(kPersonalizado))
        return kDesligado;
    return {};
}

QString TEscolhasNovoExame::ExigenciaDaEstrategia(const QString& estrategia, Lista lista) {
    if (estrategia == kScreening && (lista == Foveal || lista == Flutuacao))
        return kDesligado;
    if (estrategia == kLimiarRapido2 && lista == Foveal)
        return kDesligado;
    return {};
}

QString TEscolhasNovoExame::RecusaAlvo() {
    return QStringLiteral(
        "O programa selecionado não é compatível com o alvo de fixação selecionado!");
}

TEscolhasNovoExame::TEscolhasNovoExame() = default;

QString TEscolhasNovoExame::Texto(Lista lista) const {
    const int i = m_listas[lista].indice;
    return i < 0 ? QString() : Itens(lista).value(i);
}

bool TEscolhasNovoExame::PrecisaExameAnterior() const {
    return NovoExame::EstrategiaRapida(Texto(Estrategia));
}

QStringList TEscolhasNovoExame::Padroes(const TBIniSettings& settings) {
    QStringList ruins;
    for (int l = 0; l < NumListas; ++l) {
        const auto lista = Lista(l);
        int indice = -1;
        m_errosPadrao[lista].clear();
        try {
            indice =
                SettingsRange::Whole(settings, ChavePadrao(lista), 0, int(Itens(lista).size()) - 1);
        } catch (const SettingsError& e) {
            m_errosPadrao[lista] = e.message();
            ruins << e.message();
        }
        m_listas[lista] = {indice, false};
    }
    if (m_aoMudar) {
        for (int l = 0; l < NumListas; ++l)
            m_aoMudar(Lista(l));
    }
    return ruins;
}

bool TEscolhasNovoExame::Mostrar(Lista lista, const QString& texto) {
    const int indice = int(Itens(lista).indexOf(texto));
    if (indice < 0)
        return false;
    definir(lista, indice, m_listas[lista].travada);
    return true;
}

QString TEscolhasNovoExame::Escolher(Lista lista, const QString& texto) {
    const int indice = int(Itens(lista).indexOf(texto));
    if (indice < 0)
        return QStringLiteral("%1 \"%2\" não existe; as opções são: %3")
            .arg(Rotulo(lista), texto, Itens(lista).join(QStringLiteral(", ")));
    return Escolher(lista, indice);
}

QString TEscolhasNovoExame::Escolher(Lista lista, int indice) {
    const QStringList itens = Itens(lista);
    if (indice < 0 || indice >= itens.size())
        return QStringLiteral("%1: não há a opção %2; as opções são: %3")
            .arg(Rotulo(lista))
            .arg(indice)
            .arg(itens.join(QStringLiteral(", ")));
    if (m_listas[lista].travada) {
        if (indice == m_listas[lista].indice)
            return {};
        return QStringLiteral("%1 está fixo em \"%2\"; \"%3\" não pode ser escolhido.")
            .arg(Rotulo(lista), Texto(lista), itens[indice]);
    }
    if (lista == Alvo)
        return alvoEscolhido(indice);
    definir(lista, indice, false);
    if (lista == Estrategia)
        estrategiaEscolhida();
    else if (lista == Programa)
        programaEscolhido();
    return {};
}

// The rules between the choices

void TEscolhasNovoExame::estrategiaEscolhida() {
    const QString estrategia = Texto(Estrategia);
    const QString foveal = ExigenciaDaEstrategia(estrategia, Foveal);
    const QString flutuacao = ExigenciaDaEstrategia(estrategia, Flutuacao);
    if (foveal.isEmpty() && flutuacao.isEmpty()) {
        definir(Foveal, kLigado, false);
        definir(Flutuacao, kLigado, false);
        return;
    }
    // A list the strategy does not fix keeps its choice and its lock.
    if (!foveal.isEmpty())
        definir(Foveal, foveal, true);
    if (!flutuacao.isEmpty())
        definir(Flutuacao, flutuacao, true);
}

void TEscolhasNovoExame::programaEscolhido() {
    const QString programa = Texto(Programa);
    const QString alvo = ExigenciaDoPrograma(programa, Alvo);
    if (!alvo.isEmpty()) {
        // "Mácula" only takes its target; the fluctuation is left as it is.
        definir(Alvo, alvo, m_listas[Alvo].travada);
        return;
    }
    QString flutuacao = ExigenciaDoPrograma(programa, Flutuacao);
    if (flutuacao.isEmpty())
        flutuacao = ExigenciaDaEstrategia(Texto(Estrategia), Flutuacao);
    if (flutuacao.isEmpty())
        definir(Flutuacao, kLigado, false);
    else
        definir(Flutuacao, flutuacao, true);
}

QString TEscolhasNovoExame::alvoEscolhido(int indice) {
    const QString exigido = ExigenciaDoPrograma(Texto(Programa), Alvo);
    if (exigido.isEmpty() || Itens(Alvo)[indice] == exigido) {
        definir(Alvo, indice, m_listas[Alvo].travada);
        return {};
    }
    const QString motivo = RecusaAlvo();
    if (m_aoRecusar)
        m_aoRecusar(motivo);
    definir(Alvo, exigido, m_listas[Alvo].travada);
    return motivo;
}

void TEscolhasNovoExame::definir(Lista lista, int indice, bool travada) {
    Estado& e = m_listas[lista];
    if (e.indice == indice && e.travada == travada)
        return;
    e = {indice, travada};
    if (m_aoMudar)
        m_aoMudar(lista);
}

void TEscolhasNovoExame::definir(Lista lista, const QString& texto, bool travada) {
    definir(lista, int(Itens(lista).indexOf(texto)), travada);
}

void TEscolhasNovoExame::Preencher(TNDataObject& n) const {
    n.SetOlho(Indice(Olho));
    n.SetNomeOlho(Texto(Olho));
    n.SetNomePrograma(Texto(Programa));
    n.SetPrograma(NovoExame::IndicePrograma(Texto(Programa)));
    n.SetEstrategia(Texto(Estrategia));
    n.SetMonitoramento(Texto(Monitoramento));
    n.SetAlvoFixacao(Texto(Alvo));
    n.SetFlutuacao(Texto(Flutuacao));
    n.SetIdxLimiarFoveal(Indice(Foveal));
    n.SetTamEstimulo(Texto(Tamanho));
    n.SetCorEstimulo(Texto(Cor));
}

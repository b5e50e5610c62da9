#pragma once

// The choices of a new exam and the rules between them, without widgets. The new-exam window
// shows them and hands in the operator's choices; the command line and the demonstration fill
// them too, so that a rule is written once.
//
// Nine lists, each with its items, its choice (or none) and a lock. The choices start at the
// DEFAULTS entries exactly as stored; only the operator's choice of a strategy, a program or a
// fixation target runs the rules, which may change and lock other lists or refuse the choice.

#include "settings/TBIniSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TNDataObject;

class TEscolhasNovoExame {
public:
    // The lists, in the order their DEFAULTS are read and reported.
    enum Lista {
        Olho,
        Programa,
        Estrategia,
        Monitoramento,
        Alvo,
        Foveal,
        Flutuacao,
        Cor,
        Tamanho,
        NumListas
    };

    // The items of a list, in the order they are offered; the program list ends with
    // "Personalizado", whose program is chosen in its own window.
    static QStringList Itens(Lista lista);
    // The list's name in messages ("Alvo de Fixação").
    static QString Rotulo(Lista lista);
    // The DEFAULTS key that holds the list's starting entry, by position.
    static TBIniSettings::Key ChavePadrao(Lista lista);

    // What a program fixes in another list whatever else is chosen: the target "Inferior
    // Maior" of "Mácula", the fluctuation "Desligado" of a personal program. Empty where it
    // fixes nothing.
    static QString ExigenciaDoPrograma(const QString& programa, Lista lista);
    // What a strategy fixes: "Screening" measures neither the foveal threshold nor the
    // fluctuation, "LimiarRapido2" no foveal threshold.
    static QString ExigenciaDaEstrategia(const QString& estrategia, Lista lista);
    // The message a target other than the one of the program gets.
    static QString RecusaAlvo();

    TEscolhasNovoExame();

    int Indice(Lista lista) const { return m_listas[lista].indice; } // -1: no choice
    QString Texto(Lista lista) const;                                // empty: no choice
    bool Travada(Lista lista) const { return m_listas[lista].travada; }

    // The fast strategies ("Limiar Rápido", "LimiarRapido2") start from the patient's newest
    // "Limiar Completo" exam of the same program and eye.
    bool PrecisaExameAnterior() const;

    // Told of each list whose choice or lock has changed, once the change is made.
    void AoMudar(std::function<void(Lista)> aviso) { m_aoMudar = std::move(aviso); }
    // Told of a refused choice, with the message for the operator, before the rule puts the
    // list back.
    void AoRecusar(std::function<void(const QString&)> aviso) { m_aoRecusar = std::move(aviso); }

    // Every list at its DEFAULTS entry exactly as stored, and free: no rule runs, whatever the
    // rules would make of them. A value that is no whole number or names no entry leaves its
    // own list without a choice; returns their messages (file, section, key, accepted range) in
    // the lists' order. Every list is told.
    QStringList Padroes(const TBIniSettings& settings);
    // The message of the list's refused default; empty when it was taken.
    QString ErroPadrao(Lista lista) const { return m_errosPadrao[lista]; }

    // A choice made in code, which stands as it is: no rule runs, no lock changes. False (and
    // nothing changes) when the text is none of the list's items.
    bool Mostrar(Lista lista, const QString& texto);

    // The operator's choice: taken, then the rules run. Returns why it was refused, empty when
    // it was taken. A locked list keeps its choice; an index or text that is none of the items
    // changes nothing.
    QString Escolher(Lista lista, int indice);
    QString Escolher(Lista lista, const QString& texto);

    // The choices into the new-exam parameters: the eye and its position, the program list
    // text and its index, the strategy, monitoring, target, fluctuation, foveal position, size
    // and colour. A list without a choice gives an empty text (and -1 for a position).
    void Preencher(TNDataObject& n) const;

private:
    struct Estado {
        int indice = -1;
        bool travada = false;
    };

    void definir(Lista lista, int indice, bool travada);
    void definir(Lista lista, const QString& texto, bool travada);
    void estrategiaEscolhida();
    void programaEscolhido();
    QString alvoEscolhido(int indice);

    std::array<Estado, NumListas> m_listas{};
    std::array<QString, NumListas> m_errosPadrao{};
    std::function<void(Lista)> m_aoMudar;
    std::function<void(const QString&)> m_aoRecusar;
};

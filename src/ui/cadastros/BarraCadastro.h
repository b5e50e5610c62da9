#pragma once

#include "ui/common/Guarded.h"

#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;
class TDBGrid;

// What the two register windows (patients, doctors) share: the row of buttons under the grid
// ("Novo", "Editar", "Apagar", "Atualizar", "Cancelar", the window's own buttons, then "Ajuda"
// and "Fechar"), the switch between browsing the grid and typing in the fields, and the grid
// that shows its chosen row in the fields.
class BarraCadastro {
public:
    // The windows' captions of "Apagar" and "Atualizar" underline different letters.
    BarraCadastro(QWidget* window, const QString& apagar, const QString& atualizar);

    QPushButton* Novo() const { return m_novo; }
    QPushButton* Editar() const { return m_editar; }
    QPushButton* Apagar() const { return m_apagar; }
    QPushButton* Atualizar() const { return m_atualizar; }
    QPushButton* Cancelar() const { return m_cancelar; }
    QPushButton* Ajuda() const { return m_ajuda; }
    QPushButton* Fechar() const { return m_fechar; }

    // The grid, the fields in their order (the first takes the focus for typing) and the
    // window's own buttons, which act on the grid's row and stand after "Cancelar". Returns the
    // row of buttons, in which Tab follows the order shown.
    QHBoxLayout* Montar(TDBGrid* grid, const QList<QWidget*>& campos,
                        const QList<QPushButton*>& proprios = {});

    // Browsing: the grid and the buttons that act on its row; typing: the fields, "Atualizar"
    // and "Cancelar". A row chosen while typing would overwrite the fields and change which
    // record is saved, so the grid waits.
    void Navegacao();
    void Edicao();

    // A row clicked or reached in the grid goes into the fields, when there is a current one.
    void SeguirGrade(std::function<bool()> temAtual, std::function<void()> copiarLinha);

    // The shared buttons' actions, each run guarded.
    template <class W> struct Acoes {
        void (W::*novo)();
        void (W::*editar)();
        void (W::*apagar)();
        void (W::*atualizar)();
        void (W::*cancelar)();
        void (W::*ajuda)();
        void (W::*fechar)();
    };
    template <class W> void Ligar(W* window, const Acoes<W>& acoes) const {
        OnClick(m_novo, window, acoes.novo);
        OnClick(m_editar, window, acoes.editar);
        OnClick(m_apagar, window, acoes.apagar);
        OnClick(m_atualizar, window, acoes.atualizar);
        OnClick(m_cancelar, window, acoes.cancelar);
        OnClick(m_ajuda, window, acoes.ajuda);
        OnClick(m_fechar, window, acoes.fechar);
    }

private:
    void habilitar(bool digitando);

    QWidget* m_window;
    QPushButton* m_novo;
    QPushButton* m_editar;
    QPushButton* m_apagar;
    QPushButton* m_atualizar;
    QPushButton* m_cancelar;
    QPushButton* m_ajuda;
    QPushButton* m_fechar;
    TDBGrid* m_grid = nullptr;
    QList<QWidget*> m_campos;
    QList<QPushButton*> m_proprios;
};

#include "ui/cadastros/BarraCadastro.h"

#include "ui/common/Controls.h"
#include "ui/common/TDBGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

BarraCadastro::BarraCadastro(QWidget* window, const QString& apagar, const QString& atualizar)
    : m_window(window), m_novo(NewButton(window, "btnNovo", QStringLiteral("&Novo"))),
      m_editar(NewButton(window, "btnEditar", QStringLiteral("&Editar"))),
      m_apagar(NewButton(window, "btnApagar", apagar)),
      m_atualizar(NewButton(window, "btnAtualizar", atualizar)),
      m_cancelar(NewButton(window, "btnCancelar", QStringLiteral("&Cancelar"))),
      m_ajuda(NewButton(window, "btnAjuda", QStringLiteral("Aj&uda"))),
      m_fechar(NewButton(window, "btnFechar", QStringLiteral("&Fechar"))) {}

QHBoxLayout* BarraCadastro::Montar(TDBGrid* grid, const QList<QWidget*>& campos,
                                   const QList<QPushButton*>& proprios) {
    m_grid = grid;
    m_campos = campos;
    m_proprios = proprios;
    const QList<QPushButton*> acoes =
        QList<QPushButton*>{m_novo, m_editar, m_apagar, m_atualizar, m_cancelar} + proprios;
    const QList<QPushButton*> direita = {m_ajuda, m_fechar};
    const QList<QPushButton*> todos = acoes + direita;
    for (qsizetype i = 1; i < todos.size(); ++i)
        QWidget::setTabOrder(todos[i - 1], todos[i]);
    return ButtonRow(acoes, direita);
}

void BarraCadastro::Navegacao() {
    habilitar(false);
}

void BarraCadastro::Edicao() {
    habilitar(true);
    if (!m_campos.isEmpty())
        m_campos.first()->setFocus();
}

void BarraCadastro::habilitar(bool digitando) {
    for (QWidget* w : m_campos)
        w->setEnabled(digitando);
    m_atualizar->setEnabled(digitando);
    m_cancelar->setEnabled(digitando);
    for (QWidget* w : QList<QWidget*>{m_novo, m_editar, m_apagar})
        w->setEnabled(!digitando);
    for (QPushButton* b : m_proprios)
        b->setEnabled(!digitando);
    if (m_grid)
        m_grid->setEnabled(!digitando);
}

void BarraCadastro::SeguirGrade(std::function<bool()> temAtual, std::function<void()> copiarLinha) {
    QObject::connect(m_grid, &TDBGrid::RowChosen, m_window,
                     [temAtual = std::move(temAtual), copiarLinha = std::move(copiarLinha)] {
                         RunGuarded([&] {
                             if (temAtual())
                                 copiarLinha();
                         });
                     });
}

#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

class CurrentObjects;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TfrmBackup;

// The clinic's logo area: a double click asks for a new picture.
class TLogoClinica : public QLabel {
    Q_OBJECT
public:
    explicit TLogoClinica(QWidget* parent = nullptr);
signals:
    void DuploClique();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The tools window: the desktop's configuration tools, the clinic's letterhead for the reports
// and the database backup. Created afresh for each showing; "Fechar" saves the letterhead,
// the close box does not.
class TfrmFerramentas : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 15;

    TfrmFerramentas(CurrentObjects& objects, TfrmBackup& backup, QWidget* parent = nullptr);

    // The logo as it will be saved (null: none).
    const QImage& Logo() const { return m_logo; }

private:
    void montarTela();
    QWidget* paginaAplicativos();
    QWidget* paginaDadosClinica();
    QWidget* paginaBackup();
    void carregarDadosClinica();
    void abrirFerramenta(QListWidgetItem* item);
    void alterarLogo();
    void mostrarLogo();
    void fechar();
    void fazerBackup();
    void restaurarBackup();
    void ajuda();

    CurrentObjects& m_objects;
    TfrmBackup& m_backup;
    QTabWidget* m_paginas = nullptr;
    QListWidget* m_tools = nullptr;
    QWidget* m_dadosClinica = nullptr;
    QLineEdit* m_txtNome = nullptr;
    QLineEdit* m_txtEndereco = nullptr;
    QLineEdit* m_txtTelefone = nullptr;
    QLineEdit* m_txtCidadeEstado = nullptr;
    TLogoClinica* m_imgLogo = nullptr;
    QImage m_logo;
    // Letterhead can be read and saved only with a database.
    bool m_comBanco = false;
};

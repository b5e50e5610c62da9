#pragma once

#include <QDialog>
#include <functional>

class CurrentObjects;
class DatabaseBackup;
class QLabel;
class QLineEdit;
class QPushButton;

// The backup window: writes a backup of the program's database to a file the operator chooses,
// or puts a backup in the database's place. It lives for the whole run and keeps its path,
// mode and button between showings; the tools window prepares it and shows it modally.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    enum Modo { Backup, Restauracao };

    static const QString kInfoBackup;
    static const QString kInfoRestauracao;

    explicit TfrmBackup(CurrentObjects& objects, QWidget* parent = nullptr);

    // Sets the instruction for the mode; a change of mode forgets the path chosen for the other.
    void Preparar(Modo modo);
    Modo GetModo() const { return m_modo; }
    // Whether the last showing put a backup in the database's place.
    bool Restaurou() const { return m_restaurou; }

    // The database the window works on: the one the program is connected to, or DATABASE
    // PathBD when it is connected to none.
    QString BancoDeDados() const;
    // A database on a server is not replaced from a workstation; the operator is told so.
    bool PodeRestaurar() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void procurar();
    void executar();
    void fazerBackup();
    void restaurar();
    // Connects the program to the database again; a failure is said by its number.
    void reconectar(const QString& banco, bool avisar);
    // Keeps the wait window and this one painted while gbak works; the operator's input waits.
    void manterPintado();
    // Runs gbak's work under the wait window; the failure's text, empty when it succeeded.
    QString comFerramenta(const std::function<void(const DatabaseBackup&)>& trabalho);

    CurrentObjects& m_objects;
    QLabel* m_info;
    QLineEdit* m_edtPath;
    QPushButton* m_btnBackup;
    Modo m_modo = Backup;
    bool m_restaurou = false;
    bool m_ocupado = false;
};

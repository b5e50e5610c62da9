#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CurrentObjects;
class QLabel;
class TBIniSettings;
class TBScreenResolution;
class TBtnImage;
class TfrmBackup;
class TfrmLocalizarDB;

// The main window: the product artwork with the five functions laid over it, and a hidden
// title area that opens the about window. Closing it ends the program.
class TfrmAbertura : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 2;

    explicit TfrmAbertura(CurrentObjects& objects, QWidget* parent = nullptr);
    ~TfrmAbertura() override;

    // The database-locating window while it is open.
    TfrmLocalizarDB* LocalizarDB() const;
    const TBScreenResolution* ScreenResolution() const { return m_resolucao.get(); }
    // The title area opens the about window only once there is one to open.
    void SetAboutOpener(std::function<void()> opener) { m_abrirSobre = std::move(opener); }
    // The backup window, which lives as long as this one and keeps its state between showings
    // of the tools window; made on first use.
    TfrmBackup& Backup();

signals:
    // The window closed and the program is ending.
    void Fechada();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarBotoes();
    void formShow();
    void avisarConfiguracao(const TBIniSettings& settings);
    // Offers to create the database named by PathBD when it is missing; true when created.
    bool OfferNewDatabase(const QString& pathBD);
    void formClose();
    void abrirLocalizarDB();
    bool conectado();
    void pacientes();
    void medico();
    void ferramentas();
    void ajuda();

    CurrentObjects& m_objects;
    QLabel* m_image1;
    std::unique_ptr<TBScreenResolution> m_resolucao;
    QPointer<TfrmLocalizarDB> m_localizarDB;
    QPointer<TfrmBackup> m_backup;
    std::function<void()> m_abrirSobre;
    QString m_helpFile;
    bool m_mostrada = false;
};

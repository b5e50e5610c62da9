#pragma once

#include "engine/ElapsedCounter.h"
#include "engine/ExamScreen.h"
#include "ui/exame/ImagemProjecao.h"

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <memory>

class CurrentObjects;
class DeviceLink;
class ExamRun;
class IndexCalculator;
class PainelCalibracao;
class PainelProjecao;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class SerialPort;
class SetaMovimento;
class TDataObject;
class TPainelVideo;
struct TEstadoExame;

// The operator's screen while one exam runs: the patient and exam data, the eye monitor, the
// live drawing of the test points, the reliability counters, the progress and the buttons that
// start, pause, cancel and save the exam. It owns the serial line to the perimeter for as long
// as it is open, and the exam it was given; one window per exam.
class TfrmExameAndamento : public QDialog, public ExamScreen {
    Q_OBJECT
public:
    static const QString kSair;     // "&Sair"
    static const QString kCancelar; // "&Cancelar Exame"
    // How long a closing window waits for the perimeter to take the end commands.
    static constexpr int kEsperaFimMs = 3000;
    // How long the set-up or a run may go without progress (no set-up command completed, no
    // stimulus answered) before the operator is told and asked whether to stop.
    static constexpr int kSemProgressoMs = 30000;

    // The exam the new-exam dialog prepared (its header and run state, and its TDataObject)
    // for the patient of that ID and record number. Raises FileError when the run's working
    // files cannot be created.
    TfrmExameAndamento(CurrentObjects& objects, std::unique_ptr<TEstadoExame> state,
                       std::unique_ptr<TDataObject> dados, int idPaciente, int numFicha,
                       QWidget* parent = nullptr);
    ~TfrmExameAndamento() override;

    const TEstadoExame& Estado() const { return *m_state; }
    const TDataObject& Dados() const { return *m_dados; }
    const ImagemProjecao& Projecao() const { return m_projecao; }
    // The ID the saved exam got; 0 until it is saved.
    int ExameSalvo() const { return m_idSalvo; }
    // Whether the perimeter has taken everything sent so far and waits for nothing.
    bool LinhaLivre() const { return m_linhaLivre; }
    // Replaces kSemProgressoMs (tests).
    void SetLimiteSemProgresso(int ms);

    // ExamScreen
    void SetExamStatus(const QString& text) override;
    void SetCommunicationStatus(const QString& text) override;
    void HideNotice() override;
    void ShowPresentationCount(int projecoes) override;
    void EnableStartAndExit() override;
    void AppendMemInfo(const QString& line) override;
    void AppendMemo1(const QString& line) override;
    void AppendMemo2(const QString& line) override;
    MessageService::Answer Ask(const QString& text, const QString& caption,
                               MessageService::Buttons buttons, MessageService::Icon icon) override;
    void CloseWindow() override;
    void SetStartButton(const QString& caption, bool enabled) override;
    void SetExitButton(const QString& caption, bool enabled) override;
    void EnableSave(bool enabled) override;
    void EnableRelocateBlindSpot() override;
    void ShowNotice(const QString& text, int height) override;
    void ShowCounterValue(ReliabilityCounter counter, const QString& text) override;
    void ShowCounterPercent(ReliabilityCounter counter, const QString& text) override;
    void ShowCounterWarning(ReliabilityCounter counter, bool visible) override;
    void ShowThresholdCount(const QString& text) override;
    void ShowFovealThreshold(const QString& text) override;
    void SetProgress(int position, int maximum) override;
    void PrepareLiveImage(const TEstadoExame& state, bool fovealPhase) override;
    void DrawPointValue(const TEstadoExame& state, int ponto, bool fovealPhase) override;
    void AppendResult(const QString& line) override;
    void SetResultText(const QStringList& lines) override;
    void ShowWaitWindow() override;
    void HideWaitWindow() override;
    void ResetDuration() override;
    void StartDuration() override;
    void PauseDuration() override;
    void ResumeDuration() override;
    QString DurationText() const override;

    // Esc: as the exit button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarTela();
    QWidget* montarDados();
    QWidget* montarColunaEsquerda();
    QWidget* montarBotoes();
    QWidget* montarDepuracao();
    void mostrarDados();
    void iniciarLinha();

    void iniciarPausar();
    void sair();
    bool salvar();
    void relocalizarMC();
    void calibrar(int alvo);
    void mover(const QString& codigo);
    void alternarDepuracao();
    void mostrarDuracao();
    // A line that is busy but never moves the exam on (a wrong device on the port, an
    // instrument that repeats itself) must not hold the operator for ever.
    void vigiarProgresso();
    bool esperandoPerimetro() const;

    // Closes once the perimeter has taken the end commands (or after a while without them).
    void fecharQuandoLivre();
    void fechar();
    void linhaOcupada();
    void atualizarControlesDaLinha();

    CurrentObjects& m_objects;
    std::unique_ptr<TEstadoExame> m_state;
    std::unique_ptr<TDataObject> m_dados;
    int m_idPaciente;
    int m_numFicha;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<IndexCalculator> m_indices;
    std::unique_ptr<DeviceLink> m_link;
    std::unique_ptr<ExamRun> m_run;
    ImagemProjecao m_projecao;
    ElapsedCounter m_duracao;

    bool m_mostrado = false;
    // The perimeter waits for nothing: the set-up (or a calibration) is complete, or the run
    // has stopped and its end commands have been taken.
    bool m_linhaLivre = false;
    bool m_faseIniciada = false;
    bool m_fechando = false;
    bool m_fecharPendente = false;
    int m_idSalvo = 0;
    // Questions open: their nested event loop must not open another.
    int m_perguntas = 0;
    int m_limiteSemProgresso = kSemProgressoMs;
    QElapsedTimer m_semProgresso;

    QLabel* m_lblPrograma;
    QLabel* m_lblNome;
    QLabel* m_lblValIdade;
    QLabel* m_lblValDtExame;
    QLabel* m_lblNomeResp;
    QLabel* m_lblValDtNasc;
    QLabel* m_lblValLenteEnsaio;
    QLabel* m_lblValOlho;
    QLabel* m_lblValAcuidade;
    TPainelVideo* m_video;
    std::array<SetaMovimento*, 4> m_setas{};
    std::array<QLabel*, 3> m_lblValContador{};
    std::array<QLabel*, 3> m_lblPercentual{};
    std::array<QLabel*, 3> m_shpAviso{};
    QLabel* m_lblValTotalEst;
    QLabel* m_lblValLimiarFoveal;
    QLabel* m_lblValDuracao;
    QLabel* m_lblValLimiares;
    QProgressBar* m_gauge;
    PainelProjecao* m_imgProj;
    QPushButton* m_spbIniciarPausar;
    QPushButton* m_spbSalvarExame;
    QPushButton* m_spbRelocalizarMC;
    QPushButton* m_spbSair;
    QPushButton* m_spbMapas;
    QFrame* m_pnlAviso;
    QLabel* m_lblAviso;
    QLabel* m_statusExame;
    QLabel* m_statusComunicacao;
    QWidget* m_depuracao;
    QPlainTextEdit* m_memInfo;
    QPlainTextEdit* m_memResultadoExame;
    QPlainTextEdit* m_memo1;
    QPlainTextEdit* m_memo2;
    PainelCalibracao* m_pnlDebug;
    QTimer* m_kztDuracao;
    QTimer* m_esperaFim;
    QTimer* m_vigia;
};

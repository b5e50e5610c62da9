#pragma once

#include "reports/ExamMapData.h"
#include "reports/ExamReport.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>

class GLMapScene;
class ProgramMapCapture;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QWidget;
class TBGLCanvas;
class TOGLPanel;
class TReportPrinter;

// The map viewer of one stored exam: the numeric map, the points map, the grey and colour 2-D
// maps and the 3-D relief, the exam's header, values and global indices, and from it the
// printed reports and the diagnosis editor.
//
// The opener fills it (SetExamData, SetPrograma, SetEstrategia, SetMapImages, the caption) and
// shows it modally; when it closes, the opener saves Diagnostico() and Observacao() if they
// changed. LoadStoredExam (below) does all of that filling for a stored exam.
class TGLMap3D : public QDialog {
    Q_OBJECT
public:
    // What the panel shows: 2 the OpenGL 2-D map, 3 the 3-D relief, 4 the numeric map, 5 the
    // points map.
    enum ViewMode { kView2D = 2, kView3D = 3, kViewNumeric = 4, kViewPoints = 5 };
    // The map kind, also the OpenGL colour mode: 0 numeric, 1 grey, 2 colour, 3 points.
    enum MapKind { kNumeric = 0, kGrey = 1, kColour = 2, kPoints = 3 };
    static constexpr QSize kPanelSize = kMapPanelSize;

    // reports: the program's two layouts; helpFile: FILES/Help (empty: the application folder's
    // help/index.html).
    explicit TGLMap3D(ReportLayouts& reports, QWidget* parent = nullptr,
                      const QString& helpFile = {});
    ~TGLMap3D() override;

    // The exam, in the order of its items; the opener then names its program and strategy
    // with the two setters that follow.
    void SetExamData(const TExamMapData& dados);
    void SetPrograma(const QString& programa);
    void SetEstrategia(const QString& estrategia);
    // The opener's pictures of the numeric map and the points map (480 x 380), which the reports
    // take; on screen each is drawn again at the size of the map's place (a null one stays
    // out).
    void SetMapImages(const QImage& numerico, const QImage& pontos);

    // The diagnosis and observation texts as the editor left them.
    const QStringList& Diagnostico() const { return m_data.diagnostico; }
    const QStringList& Observacao() const { return m_data.observacao; }

    // The diagnosis and observation editor, which the exam browser provides: it edits the two
    // texts in place. Without one, "Diagnóstico/Obs" stays disabled and says why.
    using DiagObsEditor =
        std::function<void(QWidget* parent, QStringList& diagnostico, QStringList& observacao)>;
    void SetDiagObsEditor(DiagObsEditor editor);

    // "Exportar DICOM" and "Progressão", which the opener of a stored exam provides; without
    // one the button stays disabled.
    using ExamAction = std::function<void(QWidget* parent)>;
    void SetExamActions(ExamAction exportarDicom, ExamAction progressao);

    // Where the reports go (default: the preview and printer dialogs) and how the OpenGL maps
    // are drawn for them (default: off screen). Neither is owned.
    void SetReportPrinter(TReportPrinter* printer);
    void SetMapCapture(ProgramMapCapture* capture);

    int ViewMode() const { return m_viewMode; }
    int MapKind() const { return m_mapKind; }
    // The OpenGL scene (camera, modes) while the window is shown.
    const GLMapScene* Scene() const { return m_scene.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void OnshowWindow();
    void InitializeAll();
    void Repaint();

    void btnMapNumericoClick();
    void btnMapPontosClick();
    void btnEscalaCinzaClick();
    void btnMap2DColoridoClick();
    void btnMap3DClick();
    void cbWireFrameClick();
    void cbLinearClick();
    void OnMouseDown(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseUp(QMouseEvent* event);
    void bitbtnVisualizarImpressaoClick();
    void bitbtnImprimirClick();
    void bitbtnDiagObsClick();
    void btnFecharClick();
    void btnAjudaClick();
    void FormClose();

    void ShowNumeric();
    void ShowPoints();
    void ShowGrey();
    void ShowColour();
    void Show3D();
    void ShowPanel();
    void PaintScreenMaps(QSize size);
    void DrawLegend();
    void UpdateButtons();
    void SelectPrintOption(const QString& button);
    void SetPrint3D(bool enabled);
    void SetMapOptions(bool enabled);
    PrintChoice SelectedChoice() const;
    void Select(PrintChoice choice);
    void PrintSelected(bool preview);
    void PrintMaps(PrintChoice choice, bool preview);
    QImage CaptureMap(PrintChoice choice);
    void FillHeader();
    void DisableMaps(const QString& reason);

    ReportLayouts& m_reports;
    QString m_helpFile;
    TExamMapData m_data;
    QStringList m_memo; // the window's own copy of the point list
    QImage m_numerico, m_pontos;
    // The size the screen's numeric and points maps are drawn at; once a painter has failed
    // (and said so when the opener drew them) the opener's pictures stay, stretched.
    QSize m_screenMapSize;
    bool m_screenMapsFailed = false;
    int m_viewMode = kViewNumeric;
    int m_mapKind = kNumeric;
    bool m_shown = false;
    bool m_mapsUsable = false;
    DiagObsEditor m_diagObsEditor;
    ExamAction m_exportarDicom, m_progressao;
    TReportPrinter* m_printer;
    ProgramMapCapture* m_capture;
    std::unique_ptr<TReportPrinter> m_ownPrinter;
    std::unique_ptr<ProgramMapCapture> m_ownCapture;
    std::unique_ptr<TBGLCanvas> m_canvas;
    std::unique_ptr<GLMapScene> m_scene;

    // Header and values.
    QLabel *lblPaciente, *lblIDade, *lblDataHora, *lblResponsavel, *lblDataNascimento,
        *lblLenteEnsaio, *lblOlho, *lblAcuidade, *imgLogo;
    QLabel *lblValLimiarFoveal, *lblValPerdaFixacao, *lblValFalsoPositivo, *lblValFalsoNegativo,
        *lblValTotalPontos, *lblValDuracao;
    QLabel *lblMD, *lblPSD, *lblCPSD, *lblSF;
    // Maps.
    QPushButton *btnMapNumerico, *btnMapPontos, *btnEscalaCinza, *btnMap2DColorido, *btnMap3D;
    TOGLPanel* OGLPanel1;
    QWidget* Panel1;
    QLabel *imgMapaNumerico, *imgMapaPontos;
    QGroupBox* gbLegenda;
    QLabel* imgEscala;
    QCheckBox *cbWireFrame, *cbLinear;
    // Printing and the rest.
    QRadioButton *rbImprimir1, *rbImprimir2, *rbImprimir3, *rbImprimir4;
    QPushButton *bitbtnVisualizarImpressao, *bitbtnImprimir, *bitbtnDiagObs, *btnFechar, *btnAjuda;
    QPushButton *bitbtnExportarDicom, *bitbtnProgressao;
};

class TBExame;
class TDMVovaveruze;

// Fills the viewer with the current exam of exame as the exam browser's "Mapas" does: the
// exam's values with its indices worked out again, its normative set put into NormSetSelector
// for the deviation maps, the caption (program - strategy), the numeric map and the points map;
// the numeric-map button starts disabled.
void LoadStoredExam(TGLMap3D& viewer, TDMVovaveruze& dm, TBExame& exame);

// The numeric map and, for the programs that have one, the points map of data, given to the
// viewer; a points map that cannot be drawn is reported and left out.
void SetExamMapImages(TGLMap3D& viewer, const TExamMapData& data);

// What the map painters need of data, for a map of that size (its numbers larger on a map
// larger than the panel's designed size).
ExamMapInput MapInputOf(const TExamMapData& data, QSize size);

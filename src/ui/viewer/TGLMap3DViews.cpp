/*
 * Switches the viewer among its five map views and keeps the widgets in step with the chosen one.
 * Each button handler shows its view, then passes its own button's name to SelectPrintOption. Each
 * Show method sets m_viewMode and m_mapKind. ShowPanel, DrawLegend, SetMapOptions and
 * UpdateButtons then read those two fields. Grey and colour put the scene in 2-D and set the
 * canvas colour mode. The relief only switches the scene to 3-D and leaves m_mapKind as it was, so
 * it draws the surface the last 2-D view chose. m_viewMode also decides whether the mouse reaches
 * the scene.
 */
#include "ui/viewer/TGLMap3D.h"

#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "reports/MapScale.h"
#include "ui/viewer/TOGLPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

// The map on screen: numeric, points, grey, colour or the relief, its legend, the relief's
// options and mouse, and which map buttons the exam allows.

void TGLMap3D::InitializeAll() {
    // Does nothing while no scene exists; otherwise it only resets the camera.
    if (m_scene)
        m_scene->ResetCamera();
}

void TGLMap3D::Repaint() {
    // Only schedules a repaint; the panel's paintGL sets the projection and draws the scene.
    OGLPanel1->update();
}

// Showing the view first means the print option is selected after the buttons and panels have
// already changed.
void TGLMap3D::btnMapNumericoClick() {
    ShowNumeric();
    SelectPrintOption(QStringLiteral("btnMapNumerico"));
}

void TGLMap3D::btnMapPontosClick() {
    ShowPoints();
    SelectPrintOption(QStringLiteral("btnMapPontos"));
}

void TGLMap3D::btnEscalaCinzaClick() {
    ShowGrey();
    SelectPrintOption(QStringLiteral("btnEscalaCinza"));
}

void TGLMap3D::btnMap2DColoridoClick() {
    ShowColour();
    SelectPrintOption(QStringLiteral("btnMap2DColorido"));
}

void TGLMap3D::btnMap3DClick() {
    Show3D();
    SelectPrintOption(QStringLiteral("btnMap3D"));
}

void TGLMap3D::ShowNumeric() {
    SetPrint3D(false);
    m_viewMode = kViewNumeric;
    m_mapKind = kNumeric;
    ShowPanel();
    DrawLegend();
    SetMapOptions(false);
    UpdateButtons();
}

void TGLMap3D::ShowPoints() {
    SetPrint3D(false);
    m_viewMode = kViewPoints;
    m_mapKind = kPoints;
    ShowPanel();
    DrawLegend();
    SetMapOptions(false);
    UpdateButtons();
}

void TGLMap3D::ShowGrey() {
    SetPrint3D(false);
    SetMapOptions(false);
    // Grey and colour share the same 2-D scene; only the canvas's colour mode tells them apart.
    m_scene->SetDisplayMode(GLMapScene::kView2D);
    m_mapKind = kGrey;
    m_canvas->SetColourMode(kGrey);
    DrawLegend();
    InitializeAll();
    m_viewMode = kView2D;
    // Both fields are set: ShowPanel and the mouse handlers read the viewer's m_viewMode, not the
    // scene's.
    m_scene->viewMode = kView2D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::ShowColour() {
    SetPrint3D(false);
    SetMapOptions(false);
    m_scene->SetDisplayMode(GLMapScene::kView2D);
    m_mapKind = kColour;
    m_canvas->SetColourMode(kColour);
    DrawLegend();
    m_viewMode = kView2D;
    m_scene->viewMode = kView2D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::Show3D() {
    // The relief keeps the surface of the map shown before it, grey or colour.
    SetPrint3D(true);
    SetMapOptions(true);
    // m_mapKind stays grey or colour here, so UpdateButtons keeps that 2-D button disabled and the
    // other one enabled.
    m_scene->SetDisplayMode(GLMapScene::kView3D);
    InitializeAll();
    m_viewMode = kView3D;
    m_scene->viewMode = kView3D;
    ShowPanel();
    Repaint();
    UpdateButtons();
}

void TGLMap3D::ShowPanel() {
    // Numeric and points are pictures on Panel1, while 2-D and 3-D draw on the GL panel, so
    // exactly one of the two panels is visible.
    const bool gl = m_viewMode == kView2D || m_viewMode == kView3D;
    OGLPanel1->setVisible(gl);
    Panel1->setVisible(!gl);
    imgMapaNumerico->setVisible(m_viewMode == kViewNumeric);
    imgMapaPontos->setVisible(m_viewMode == kViewPoints);
}

void TGLMap3D::DrawLegend() {
    imgEscala->setPixmap(QPixmap::fromImage(MapScale::Draw(m_mapKind)));
    // The numeric map has no legend; every other kind shows the scale drawn for that kind.
    gbLegenda->setVisible(m_mapKind != kNumeric);
}

// Unchecking a box also turns its option off in the scene: the relief never draws with an
// option the box does not show.
void TGLMap3D::SetMapOptions(bool enabled) {
    cbWireFrame->setEnabled(enabled);
    cbLinear->setEnabled(enabled);
    if (!enabled) {
        cbWireFrame->setChecked(false);
        cbLinear->setChecked(false);
        // The numeric and points views also reach this, so the boxes are still cleared when no
        // scene exists yet.
        if (m_scene) {
            m_scene->wireFrame = false;
            m_scene->SetLinear(false);
        }
    }
}

void TGLMap3D::SetPrint3D(bool enabled) {
    rbImprimir3->setEnabled(enabled);
}

void TGLMap3D::cbWireFrameClick() {
    // Toggling a box also resets the camera, so a rotated relief returns to its starting view.
    InitializeAll();
    m_scene->wireFrame = cbWireFrame->isChecked();
    Repaint();
}

void TGLMap3D::cbLinearClick() {
    InitializeAll();
    m_scene->SetLinear(cbLinear->isChecked());
    Repaint();
}

void TGLMap3D::UpdateButtons() {
    // When m_mapsUsable is false, the buttons are left exactly as they were.
    if (!m_mapsUsable)
        return;
    const bool numeric = m_mapKind == kNumeric, grey = m_mapKind == kGrey,
               colour = m_mapKind == kColour, points = m_mapKind == kPoints;
    // The button of the current kind is disabled, and the relief is offered only from grey or
    // colour.
    btnMapNumerico->setEnabled(!numeric);
    btnMapPontos->setEnabled(!points);
    btnEscalaCinza->setEnabled(!grey);
    btnMap2DColorido->setEnabled(!colour);
    btnMap3D->setEnabled(grey || colour);

    // The exam's rules below only ever disable. For example, a screening exam shown as numeric
    // ends with all five buttons disabled and rbImprimir4 off.
    const bool screening = ExamRules::IsScreening(m_data);
    const bool pointsMap = ExamRules::HasPointsMap(m_data);
    if (screening)
        btnMap3D->setEnabled(false);
    if (!pointsMap)
        btnMapPontos->setEnabled(false);
    rbImprimir4->setEnabled(pointsMap && !screening);
    // A program without an OpenGL map (a personal program) has nothing to show in 2-D or 3-D.
    if (screening || !ExamRules::HasOpenGLMap(m_data)) {
        btnEscalaCinza->setEnabled(false);
        btnMap2DColorido->setEnabled(false);
        btnMap3D->setEnabled(false);
    }
    if (screening)
        btnMapPontos->setEnabled(false);
}

void TGLMap3D::OnMouseDown(QMouseEvent* event) {
    // Mouse input drives the scene only in the relief view.
    if (m_viewMode != kView3D || !m_scene)
        return;
    const QPoint p = event->position().toPoint();
    // Any button other than the left is passed as false.
    m_scene->MouseDown(event->button() == Qt::LeftButton, p.x(), p.y());
}

void TGLMap3D::OnMouseMove(QMouseEvent* event) {
    // A move with no drag started by MouseDown is ignored, so merely hovering over the panel
    // causes no repaint.
    if (m_viewMode != kView3D || !m_scene || m_scene->dragMode == GLMapScene::kNoDrag)
        return;
    const QPoint p = event->position().toPoint();
    m_scene->MouseMove(p.x(), p.y());
    Repaint();
}

void TGLMap3D::OnMouseUp(QMouseEvent* event) {
    if (m_viewMode != kView3D || !m_scene)
        return;
    m_scene->MouseUp(event->button() == Qt::LeftButton);
}

/*
 * Shared fixture for the map viewer tests. RecordingPrinter prints nothing; for each preview or
 * print, it records the layout and what the layout's map, numeric, legend and caption fields held
 * when the report was sent. SwitchableCapture draws through the program's off-screen capture and
 * throws a VzError while its fail flag is set. ViewerFixture owns a temporary database, the report
 * layouts built on it, these two capture and print objects and the viewer, and Open wires them
 * together in the order the viewer's opener uses. Exam and MapInput build a fixed sample exam
 * whose point list follows its program and eye.
 */
#pragma once

#include "ClinicalFields.h"
#include "GuiDriver.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "core/VzError.h"
#include "gl/ExamMapSet.h"
#include "gl/GLMapCapture.h"
#include "reports/ExamReport.h"
#include "ui/viewer/TGLMap3D.h"
#include "ui/viewer/TOGLPanel.h"
#include "ui/viewer/TReportPrinter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

// What the viewer sent to be printed: the layout and a copy of what it held at that moment.
class RecordingPrinter : public TReportPrinter {
public:
    // layout is compared by address against a layouts member to tell which report was chosen.
    // mapTitle is left empty when the layout has no qrMapType field.
    struct Sent {
        const TqrLayout* layout = nullptr;
        bool preview = false;
        QImage map, numeric, legend;
        QString mapTitle;
    };
    void Preview(const TqrLayout& layout, QWidget*) override { record(layout, true); }
    // Print always reports success, so each print in the tests takes the viewer's path after a
    // successful print.
    bool Print(const TqrLayout& layout, QWidget*) override {
        record(layout, false);
        return true;
    }
    std::vector<Sent> sent;

private:
    // The fields are read at the moment of sending; the layout pointer alone would only show the
    // layout's latest contents.
    void record(const TqrLayout& layout, bool preview) {
        Sent s{&layout,
               preview,
               layout.Picture("qMap"),
               layout.Picture("qrMapNumerico"),
               layout.Picture("qLegend"),
               layout.Layout().Has("qrMapType") ? layout.Text("qrMapType") : QString()};
        sent.push_back(s);
    }
};

// The off-screen capture, failing on request as a broken OpenGL driver would.
class SwitchableCapture : public ProgramMapCapture {
public:
    // While fail is set, the call throws before any drawing, with the text the tests expect in the
    // error box. Otherwise it draws exactly as the program's capture does.
    QImage Capture(const QStringList& lines, const QString& program, const QString& eye,
                   const GLMapView& view, const QSize& size) override {
        if (fail)
            throw VzError("O contexto OpenGL foi perdido");
        return ProgramMapCapture::Capture(lines, program, eye, view, size);
    }
    bool fail = false;
};

class ViewerFixture : public ::testing::Test {
protected:
    // layouts is built from db's data module in the initialiser list. This works only because db
    // is declared before layouts, and members are initialised in declaration order.
    ViewerFixture() : layouts(db.DataModule()) {}
    // The viewer is closed before members are destroyed. Declared last, it is then destroyed
    // first, while the printer and capture it points to still exist.
    ~ViewerFixture() override {
        if (viewer)
            viewer->close();
    }

    // The point file follows the program and eye. Central 24º picks C24OS.txt for "Olho Esquerdo"
    // and C24OD.txt otherwise; Central 10º picks C10.txt; any other program, Mácula included, gets
    // C30.txt. left is true only for the exact text "Olho Esquerdo".
    static TExamMapData Exam(const QString& program = "Central 30º",
                             const QString& strategy = "Limiar Completo",
                             const QString& size = "III",
                             ClinicalField field = ClinicalField::Glaucoma,
                             const QString& eye = "Olho Direito") {
        TExamMapData e;
        e.nomePaciente = "Joana Teste";
        e.idade = "63";
        e.dataHora = "10/06/2024 09:15:00";
        e.responsavel = "Dra. Ana";
        e.dataNascimento = "25/06/1961";
        e.lenteEnsaio = "Esf: 1,25 Cil: -0,5 Eixo: 90";
        e.olho = eye;
        e.acuidade = "20/30";
        e.limiarFoveal = "33";
        e.perdaFixacao = "2/19";
        e.falsoPositivo = "1/15";
        e.falsoNegativo = "0/12";
        e.flutuacao = "Desligado";
        e.md = -2.345;
        e.psd = 4.18;
        e.duracao = "00:06:02";
        e.totalPontos = 312;
        e.tamanhoEstimulo = size;
        e.corEstimulo = "Branca";
        e.programa = program;
        e.estrategia = strategy;
        const bool left = eye == "Olho Esquerdo";
        const QString file = program == "Central 24º"   ? (left ? "C24OS.txt" : "C24OD.txt")
                             : program == "Central 10º" ? "C10.txt"
                                                        : "C30.txt";
        e.pontos = ClinicalPointList(field, file, left);
        return e;
    }

    // age is always 63 here, whatever idade holds in the exam given.
    static ExamMapInput MapInput(const TExamMapData& e) {
        ExamMapInput input;
        input.pointLines = e.pontos;
        input.program = e.programa;
        input.strategy = e.estrategia;
        input.eye = e.olho;
        input.stimulusSize = e.tamanhoEstimulo;
        input.age = 63;
        return input;
    }

    // Opens the viewer as its opener does: data, program, strategy, pictures, shown.
    TGLMap3D& Open(const TExamMapData& e) {
        // Assigning a new viewer destroys any earlier one, so a test may call Open once per case
        // in a loop.
        viewer = std::make_unique<TGLMap3D>(layouts);
        viewer->SetExamData(e);
        viewer->SetPrograma(e.programa);
        viewer->SetEstrategia(e.estrategia);
        SetExamMapImages(*viewer, e);
        // Printer and capture are plugged in before show, so every report and off-screen capture
        // goes through these two members.
        viewer->SetReportPrinter(&printer);
        viewer->SetMapCapture(&capture);
        viewer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        return *viewer;
    }

    // These helpers dereference viewer, so they need Open, or a direct assignment to viewer, to
    // have run first.
    QWidget& W(const char* name) { return GuiDriver::Find(*viewer, name); }
    bool Enabled(const char* name) { return W(name).isEnabled(); }
    bool Checked(const char* name) {
        return GuiDriver::Find<QAbstractButton>(*viewer, name).isChecked();
    }
    QString LabelText(const char* name) { return GuiDriver::Find<QLabel>(*viewer, name).text(); }
    TOGLPanel& Panel() { return GuiDriver::Find<TOGLPanel>(*viewer, "OGLPanel1"); }
    void Click(const char* name) { GuiDriver::Click(*viewer, name); }
    // The panel's picture, drawn now.
    QImage Frame() { return Panel().grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    ScriptedMessageService messages;
    TempDatabase db;
    ReportLayouts layouts;
    RecordingPrinter printer;
    SwitchableCapture capture;
    std::unique_ptr<TGLMap3D> viewer;
};

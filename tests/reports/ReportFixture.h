/*
 * Provides each report test with a temporary database, the report layouts built on its data
 * module, and helpers that fill them. SetClinic writes the clinic's letterhead with or without a
 * logo, Exam builds exam data with fixed values, and Solid makes one-colour pictures for maps and
 * backgrounds. Pdf writes a layout into the temporary home. Members are built in declaration
 * order, so the comma separator is in force and the database exists before layouts takes its data
 * module.
 */
#pragma once

#include "ClinicalFields.h"
#include "TempDatabase.h"
#include "core/Convert.h"
#include "records/TBDadosClinica.h"
#include "reports/ExamMapData.h"
#include "reports/ExamReport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// A database with the clinic's letterhead, the two layouts, and exams whose every printed value
// is a word of its own on the page.
class ReportFixture : public ::testing::Test {
protected:
    // Lets tests find the logo on a rendered page by its colour.
    static constexpr QRgb kLogoColour = qRgb(200, 40, 40);

    ReportFixture() : layouts(db.DataModule()) {}

    void SetClinic(bool withLogo) {
        TBDadosClinica clinica(db.DataModule());
        QImage logo;
        if (withLogo) {
            logo = QImage(100, 100, QImage::Format_RGB32);
            logo.fill(kLogoColour);
        }
        // Updates when a row exists, so one test can switch the logo on and off; without a logo, a
        // null picture is passed.
        if (clinica.ExistsDadosClinica())
            clinica.UpdateDadosClinica("Clínica Visão Clara", "Rua das Flores 100", logo,
                                       "Campinas / SP", "(19) 3232-0000");
        else
            clinica.InsertDadosClinica("Clínica Visão Clara", "Rua das Flores 100", logo,
                                       "Campinas / SP", "(19) 3232-0000");
    }

    static TExamMapData Exam(const QString& program = "Central 30º",
                             const QString& strategy = "Limiar Completo",
                             const QString& size = "III") {
        TExamMapData e;
        e.nomePaciente = "Joana Teste";
        e.idade = "63";
        e.dataHora = "10/06/2024 09:15:00";
        e.responsavel = "Dra. Ana";
        e.dataNascimento = "25/06/1961";
        e.lenteEnsaio = "Esf: 1,25 Cil: -0,5 Eixo: 90";
        e.olho = "Olho Direito";
        e.acuidade = "20/30";
        e.limiarFoveal = "33";
        e.perdaFixacao = "2/19";
        e.falsoPositivo = "1/15";
        e.falsoNegativo = "0/12";
        e.flutuacao = "Ligado";
        e.md = -3.29;
        e.psd = 4.18;
        e.sf = 1.56;
        e.cpsd = 3.61;
        e.duracao = "00:06:02";
        e.esferico = 1.25;
        e.cilindrico = -0.5;
        // This 90.5 and the 3.456 pupil diameter below exercise rounding: the layouts print 90,
        // and either 3,46 or 3.
        e.eixo = 90.5;
        e.diametroPupilar = 3.456;
        e.totalPontos = 312;
        e.tamanhoEstimulo = size;
        e.corEstimulo = "Branca";
        e.programa = program;
        e.estrategia = strategy;
        // Only the program picks the points file: Central 24º takes C24OD.txt, Central 10º takes
        // C10.txt, and any other takes C30.txt.
        const QString file = program == "Central 24º"   ? "C24OD.txt"
                             : program == "Central 10º" ? "C10.txt"
                                                        : "C30.txt";
        e.pontos = ClinicalPointList(ClinicalField::Glaucoma, file, false);
        return e;
    }

    // A picture of one colour at the viewer's map size.
    static QImage Solid(QRgb colour, QSize size = {480, 380}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    QString Pdf(const TqrLayout& layout, const QString& name = "relatorio.pdf") {
        const QString path = db.Home().file(name);
        layout.WritePdf(path);
        return path;
    }

    DecimalSeparatorScope comma{','};
    TempDatabase db;
    ReportLayouts layouts;
};

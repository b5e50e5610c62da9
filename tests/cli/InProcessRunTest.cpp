// Whole exams against the simulator's patient model in-process: how close the thresholds come
// to the patient's true field.

#include "QtPrinters.h"
#include "TempHome.h"
#include "cli/InProcessExam.h"
#include "cli/NewExam.h"
#include "settings/TBIniSettings.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(InProcessRun, FullThresholdLandsNearTheTrueNormalField) {
    TempHome home;
    TBIniSettings settings;
    settings.LoadSettings();
    NewExam exam;
    exam.nomePaciente = "Paciente simulado";
    exam.nascimento = QDate::currentDate().addYears(-61);
    exam.responsavel = "Dra. Ana";
    exam.olho = "Olho Direito";
    exam.programa = "Central 30º";
    exam.estrategia = "Limiar Completo";
    exam.monitoramento = "Mancha Cega";
    exam.alvoFixacao = "Central";
    exam.limiarFoveal = "Desligado";
    exam.flutuacao = "Desligado";
    exam.tamEstimulo = "III";
    exam.corEstimulo = "Branca";

    // A 4-up 3-down staircase ends at its last seen level: on average a little below the true
    // threshold, and within about 2 dB of it.
    double error = 0, absolute = 0;
    int points = 0;
    for (std::uint64_t seed = 1000; seed < 1004; ++seed) {
        InProcessExam instrument(InProcessExam::Patient(PatientKind::Normal, 60, false), seed);
        const std::unique_ptr<ExamSession> s = instrument.Run(settings, exam, nullptr);
        ASSERT_EQ(s->outcome, HeadlessExam::Outcome::Completed) << qPrintable(s->error);
        EXPECT_TRUE(instrument.Violations().isEmpty())
            << qPrintable(instrument.Violations().join("; "));
        ASSERT_EQ(s->dados.GetResultado().size(), 76);
        for (std::size_t i = 0; i < s->state.pontos.size(); ++i) {
            const QPoint at = s->state.coordenadas[i];
            const double truth = std::clamp(instrument.TrueThreshold(at.x(), at.y()), 0.0, 50.0);
            const double d = s->state.pontos[i].nivel - truth;
            error += d;
            absolute += std::fabs(d);
            ++points;
        }
    }
    EXPECT_LT(absolute / points, 2.5);
    EXPECT_LT(std::fabs(error / points), 1.5);
}

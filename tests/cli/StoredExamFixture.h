#pragma once

#include "ExameExemplo.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/TBExame.h"

#include <functional>
#include <gtest/gtest.h>

// A database of exams for the command line to read: each a right-eye exam of one patient of
// Dra. Ana's, saved on a connection that closes again, since the embedded engine lets one
// process at a time open the file.
class StoredExamFixture : public ::testing::Test {
protected:
    explicit StoredExamFixture(const QString& patientName) : m_patientName(patientName) {}

    // change sets what the test needs beyond the program, strategy, size and points.
    int SaveExam(const QString& program, const QString& strategy, const QString& size,
                 const QStringList& points,
                 const std::function<void(TValoresExame&)>& change = nullptr) {
        db.Reconnect();
        if (patient == 0)
            patient = db.SavePeople({"Dra. Ana", "", "7", m_patientName, "", "25/06/1964"});
        TValoresExame v = ExameDeMapas(patient, program, strategy, size, points);
        if (change)
            change(v);
        TBExame exame(db.DataModule());
        exame.SetExame(v, {});
        const int id = exame.SaveExame();
        db.DataModule().DisconnectDatabase();
        return id;
    }

    ScriptedMessageService messages;
    TempDatabase db;
    int patient = 0;

private:
    QString m_patientName;
};

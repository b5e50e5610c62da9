#pragma once

#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "records/FirebirdClient.h"
#include "records/TBDadosClinica.h"
#include "records/TBExame.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"

#include <QCryptographicHash>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <atomic>
#include <stdexcept>

// A clinic's records for the tests that copy whole databases (backup and restore): patients,
// doctors, exams under different doctors with their links, and the letterhead with a logo; and
// every row of those tables as text, read over a connection of its own, to compare two
// databases.
namespace ClinicRecords {

// Adds patients, doctors, their exams and the letterhead. observationBytes pads each exam's
// observation, for a database that takes the backup tool a while.
inline void Fill(TDMVovaveruze& dm, int exams = 4, int observationBytes = 0) {
    struct P {
        const char* ficha;
        const char* nome;
        const char* cpf;
        const char* nascimento;
    };
    const P pacientes[] = {{"201", "Maria das Graças Lima", "52998224725", "25/06/1950"},
                           {"202", "João Batista Souza", "11144477735", "10/07/1960"},
                           {"203", "Conceição Ferreira", "39053344705", "15/11/1942"}};
    QList<int> ids;
    TBPaciente paciente(dm);
    for (const P& p : pacientes) {
        if (!paciente.ValidatePaciente(p.ficha, "1", QString::fromUtf8(p.nome), p.cpf,
                                       p.nascimento))
            throw std::runtime_error("fixture patient refused");
        ids << paciente.SaveNewPaciente();
    }
    const QStringList medicos = {"Dra. Helena Martins", "Dr. Ricardo Alves"};
    TBMedico medico(dm);
    for (const QString& m : medicos) {
        if (!medico.ValidateMedico(m, "52123456"))
            throw std::runtime_error("fixture doctor refused");
        medico.SaveNewMedico();
    }
    const QStringList campos[] = {ClinicalPointList(ClinicalField::Normal, "C30.txt", false),
                                  ClinicalPointList(ClinicalField::Glaucoma, "C24OD.txt", false),
                                  ClinicalPointList(ClinicalField::Hemianopia, "C30.txt", true)};
    const QString padding(observationBytes, QLatin1Char('x'));
    for (int i = 0; i < exams; ++i) {
        TValoresExame v =
            ExameExemplo(ids[i % ids.size()], medicos[i % medicos.size()], campos[i % 3]);
        v.data = QDate(2023, 1 + i % 12, 1 + i % 28);
        v.md = -1.5 * i;
        if (observationBytes > 0)
            v.observacao = {QStringLiteral("Exame %1").arg(i), padding};
        TBExame exame(dm);
        exame.SetExame(v, TDadosPac{});
        exame.SaveExame();
    }
    QImage logo(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x * 4, y * 6, 128));
    TBDadosClinica clinica(dm);
    clinica.InsertDadosClinica("Clínica Visão Clara", "Rua das Flores, 120", logo, "Recife/PE",
                               "(81) 3222-1000");
}

// Every row of the clinic's tables, one line each ("TABLE|value|value..."), in key order;
// blobs as a digest. Raises std::runtime_error when the database does not open.
inline QStringList Rows(const QString& database) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("clinic-records-%1").arg(++counter);
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
        bool open = false;
        for (const QString& password : FirebirdClient::Passwords()) {
            FirebirdClient::SetLogin(db, database, password);
            if ((open = db.open()))
                break;
        }
        if (!open) {
            QSqlDatabase::removeDatabase(name);
            throw std::runtime_error("cannot open " + database.toStdString());
        }
        const char* queries[] = {
            "SELECT * FROM MEDICO ORDER BY ID",
            "SELECT * FROM PACIENTE ORDER BY ID",
            "SELECT * FROM EXAME ORDER BY ID",
            "SELECT * FROM PERTENCE ORDER BY IDMEDICO, IDPACIENTE, IDEXAME",
            "SELECT * FROM DADOSCLINICA ORDER BY ID",
        };
        for (const char* sql : queries) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(sql)))
                throw std::runtime_error(std::string("query failed: ") + sql);
            const QString table = QString::fromLatin1(sql).section(' ', 3, 3);
            while (q.next()) {
                QStringList line{table};
                for (int c = 0; c < q.record().count(); ++c) {
                    const QVariant v = q.value(c);
                    line << (v.isNull() ? QStringLiteral("<null>")
                             : v.typeId() == QMetaType::QByteArray
                                 ? QString::fromLatin1(
                                       QCryptographicHash::hash(v.toByteArray(),
                                                                QCryptographicHash::Sha1)
                                           .toHex())
                                 : v.toString());
                }
                rows << line.join('|');
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace ClinicRecords

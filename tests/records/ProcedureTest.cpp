/*
 * Tests Procedure::Execute, which runs a stored procedure on a dataset with named parameters and
 * returns the procedure's output values as a list. StoredDoctors opens a second connection, so the
 * tests see what was committed rather than what their own connection sees. A returning call must
 * already be stored, with the new ID as its first output. A refused call must raise DatabaseError
 * that names the statement, and inside a TWork the earlier call of the same work must be undone.
 */
#include "RecordsFixtures.h"

#include "records/DatabaseError.h"
#include "records/Procedure.h"

namespace {

const QString kInsertMedico = QStringLiteral("Execute Procedure InsertMedico :nome, :CRM");

// The doctors another workstation (another connection) reads: only what reached the disk.
QStringList StoredDoctors(const QString& path) {
    TDMVovaveruze outra;
    if (outra.ConnectDatabase(path) != TDMVovaveruze::Conectado)
        return {QStringLiteral("<sem conexão>")};
    TDataSet& ds = outra.IBQueryMedicoOperation;
    ds.SetSQL(QStringLiteral("SELECT NOME FROM MEDICO ORDER BY ID"));
    ds.Open();
    QStringList nomes;
    for (; !ds.Eof(); ds.Next())
        nomes << ds.AsString(QStringLiteral("NOME"));
    return nomes;
}

} // namespace

TEST_F(RecordsTest, AProcedureCallIsOnTheDiskWhenItReturnsWithItsOutputValues) {
    TDataSet& ops = dm().IBQueryMedicoOperation;
    // Parameter names match regardless of case: "crm" fills :CRM. The first output value is the
    // new doctor's ID, and the second call's ID is the larger.
    const int helena =
        Procedure::Execute(ops, kInsertMedico, {{"nome", "Dra. Helena"}, {"crm", "123"}})
            .value(0)
            .toInt();
    const int paulo = Procedure::Execute(ops, kInsertMedico, {{"nome", "Dr. Paulo"}, {"CRM", ""}})
                          .value(0)
                          .toInt();
    EXPECT_GT(helena, 0);
    EXPECT_GT(paulo, helena);
    EXPECT_EQ(StoredDoctors(db.Path()), QStringList({"Dra. Helena", "Dr. Paulo"}));

    // A procedure with no output values returns an empty list.
    EXPECT_TRUE(Procedure::Execute(ops, "Execute Procedure DeleteMedicoByID :ID", {{"ID", helena}})
                    .isEmpty());
    EXPECT_EQ(StoredDoctors(db.Path()), QStringList({"Dr. Paulo"}));
}

TEST_F(RecordsTest, AFailedProcedureCallRaisesAndUndoesItsWholeWork) {
    TDataSet& ops = dm().IBQueryMedicoOperation;
    // Two calls that belong together; the second is refused (a name over 40 characters).
    const auto twoDoctors = [&] {
        // TWork groups both calls. The second throws before Commit, and the test expects the first
        // insert to be gone as well.
        TDMVovaveruze::TWork work(dm());
        Procedure::Execute(ops, kInsertMedico, {{"nome", "Dra. Helena"}, {"CRM", ""}});
        Procedure::Execute(ops, kInsertMedico, {{"nome", QString(41, 'x')}, {"CRM", ""}});
        work.Commit();
    };
    try {
        twoDoctors();
        FAIL() << "a refused call was taken";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(kInsertMedico)) << e.message().toStdString();
    }
    EXPECT_EQ(StoredDoctors(db.Path()), QStringList());
    ops.SetSQL("SELECT COUNT(*) AS N FROM MEDICO");
    ops.Open();
    EXPECT_EQ(ops.AsInteger("N"), 0) << "the first call of the work was kept";

    // A lone refused call is raised too, and the next one is stored.
    EXPECT_THROW(Procedure::Execute(ops, kInsertMedico, {{"nome", QVariant()}, {"CRM", ""}}),
                 DatabaseError);
    Procedure::Execute(ops, kInsertMedico, {{"nome", "Dr. Paulo"}, {"CRM", ""}});
    EXPECT_EQ(StoredDoctors(db.Path()), QStringList({"Dr. Paulo"}));
}

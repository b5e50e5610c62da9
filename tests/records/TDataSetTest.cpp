/*
 * Tests TDataSet and its grid model TDataSetModel on the fixture's data module: named parameters,
 * moving between rows, error text, and fetching a page at a time. InsertDoctors writes rows
 * through IBQueryMedicoOperation, and the tests read them back through that dataset or another one
 * of the same data module. The grid tests rely on the model filling only when a page is asked for.
 * That lets them watch the fetched count, the row count and a failing page one step at a time.
 */
#include "RecordsFixtures.h"

#include "records/DatabaseError.h"
#include "records/TDataSetModel.h"

namespace {

// Inserts doctors "Médico 1" .. "Médico n" in the open transaction.
void InsertDoctors(TDataSet& ds, int n) {
    // The statement is set once and each ExecSQL reuses it with new values, so n calls insert IDs
    // 1 to n.
    ds.SetSQL("INSERT INTO MEDICO (ID, NOME, CRM) VALUES (:id, :nome, '')");
    for (int i = 1; i <= n; ++i) {
        ds.SetParam("id", i);
        ds.SetParam("nome", QStringLiteral("Médico %1").arg(i));
        ds.ExecSQL();
    }
}

} // namespace

TEST_F(RecordsTest, ParametersBindByNameInAnyLetterCase) {
    TDataSet& ds = dm().IBQueryMedicoOperation;
    InsertDoctors(ds, 5);
    // The quoted ':nome' is literal text, not a placeholder, so only Primeiro and ULTIMO need
    // values, and those are bound below in another letter case.
    ds.SetSQL("SELECT * FROM Medico WHERE ID >= :Primeiro AND ID <= :ULTIMO AND nome <> ':nome' "
              "ORDER BY ID;");
    ds.SetParam("primeiro", 2);
    ds.SetParam("ultimo", 4);
    ds.Open();
    QList<int> ids;
    // RecNo counts from zero: rows 2, 3 and 4 take 0 to 2, and the Next that sets Eof leaves it at
    // 2.
    for (; !ds.Eof(); ds.Next())
        ids << ds.AsInteger("id");
    EXPECT_EQ(ids, QList<int>({2, 3, 4}));
    EXPECT_EQ(ds.RecNo(), 2) << "a Next past the end stays on the last row";
}

TEST_F(RecordsTest, NavigationFollowsEofAndBofAndBookmarks) {
    TDataSet& ds = dm().IBQueryMedico;
    InsertDoctors(dm().IBQueryMedicoOperation, 3);
    ds.SetSQL("SELECT * FROM Medico WHERE ID > :id ORDER BY ID");
    ds.SetParam("id", 100);
    ds.Open();
    // No doctor has an ID above 100, so the set is empty: Eof and Bof are both true, and field
    // reads give 0 and an empty string instead of throwing.
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.AsInteger("ID"), 0);
    EXPECT_EQ(ds.AsString("NOME"), "");

    ds.SetSQL("SELECT * FROM Medico ORDER BY ID");
    ds.Open();
    EXPECT_FALSE(ds.Eof());
    // Eof becomes true here while the third row stays current.
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.AsString("NOME"), "Médico 3");
    const TDataSet::TBookmark last = ds.GetBookmark();
    ds.First();
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.AsInteger("ID"), 1);
    ds.GotoBookmark(last);
    EXPECT_EQ(ds.AsInteger("ID"), 3);
    // A negative index is refused, while 99 is accepted and leaves the last row current.
    EXPECT_FALSE(ds.MoveTo(-1));
    EXPECT_TRUE(ds.MoveTo(99));
    EXPECT_EQ(ds.AsInteger("ID"), 3);

    EXPECT_THROW(ds.AsString("NAO_EXISTE"), DatabaseError);
}

TEST_F(RecordsTest, StatementErrorsCarryTheDatabaseText) {
    TDataSet& ds = dm().IBQueryMedicoOperation;
    ds.SetSQL("SELECT * FROM TABELA_QUE_NAO_EXISTE");
    try {
        ds.Open();
        FAIL() << "opened a missing table";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("TABELA_QUE_NAO_EXISTE")) << e.message().toStdString();
    }
    EXPECT_FALSE(ds.Active());
}

TEST_F(RecordsTest, GridModelReadsRowsAPageAtATime) {
    InsertDoctors(dm().IBQueryMedicoOperation, 600);
    TDataSet& ds = dm().IBQueryMedico;
    TDataSetModel& model = dm().DataSourceQueryMedico;
    ds.SetSQL("SELECT ID, NOME FROM Medico ORDER BY ID");
    ds.Open();
    EXPECT_EQ(ds.FetchedCount(), 1) << "opening reads only the first row";
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NOME");

    QList<int> pages;
    while (model.canFetchMore()) {
        model.fetchMore();
        pages << model.rowCount();
    }
    // Pages are kPagina rows (256 here): 600 rows arrive as 256, then 512, then the last 88, after
    // which canFetchMore is false.
    EXPECT_EQ(pages, QList<int>({256, 512, 600}));
    EXPECT_EQ(model.data(model.index(599, 1)).toString(), "Médico 600");

    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(RecordsTest, GridModelKeepsTheRowsReadBeforeAPageFailsAndReportsTheFailure) {
    InsertDoctors(dm().IBQueryMedicoOperation, 400);
    TDataSet& ds = dm().IBQueryMedico;
    TDataSetModel& model = dm().DataSourceQueryMedico;
    // The 300th row divides by zero.
    ds.SetSQL("SELECT ID, 1 / (300 - ID) AS X FROM Medico ORDER BY ID");
    ds.Open();
    model.FetchPage();
    // The first page holds IDs 1 to 256, all before the row that divides by zero.
    ASSERT_EQ(model.rowCount(), TDataSetModel::kPagina);

    try {
        model.FetchPage();
        FAIL() << "a page that stops at an error was read whole";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(ds.SQL())) << e.message().toStdString();
    }
    // The second page reaches ID 300, so IDs 257 to 299 are kept: 299 rows, the last one holding
    // ID 299.
    EXPECT_EQ(model.rowCount(), 299);
    EXPECT_EQ(model.data(model.index(298, 0)).toInt(), 299);

    // A view's own call cannot take the error: it is handed on as a signal.
    ds.Open();
    // Open starts over and the first page succeeds again; fetchMore then hits the failing row and
    // emits FetchFailed instead of throwing.
    model.FetchPage();
    QStringList failures;
    QObject listener;
    QObject::connect(&model, &TDataSetModel::FetchFailed, &listener,
                     [&failures](const QString& message) { failures << message; });
    EXPECT_NO_THROW(model.fetchMore());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(ds.SQL()));
    EXPECT_EQ(model.rowCount(), 299);
}

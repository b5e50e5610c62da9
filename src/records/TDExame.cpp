/*
 * Reads and writes exam rows on two shared datasets of the data module. The browse dataset holds
 * the listed exams, and its current row is the exam that the patient, doctor and delete methods
 * act on. The operation dataset runs the lookups and procedure calls, one statement after another.
 * Writes that span several statements run inside a TDMVovaveruze::TWork, so an exam and its doctor
 * link reach the disk together or not at all. SaveExame takes its values from the held
 * TValoresExame and checks them against the live column widths before anything is written.
 */
#include "records/TDExame.h"

#include "core/VzError.h"
#include "records/Procedure.h"
#include "records/TDMVovaveruze.h"
#include "records/TextLines.h"

#include <QHash>
#include <QSqlRecord>

namespace {

// The parameters are bound by name in SaveExame; id is passed as 0 and the procedure returns the
// number it assigns.
const QString kInsertExame = QStringLiteral(
    "Execute Procedure InsertExame :id,:idPaciente,:idade,:data,:hora,:programa,:estrategia,"
    ":olho,:monitoraMC,:tamEstimulo,:corEstimulo,:tipoFixacao,:limiarFoveal,:acuidade,:rxEsf,"
    ":rxCil,:rxEixo,:diamPup,:duracao,:PF,:FN,:FP,:totalPonto,:flutuacao,:MD,:PSD,:SF,:CPSD,"
    ":GHT,:background,:fileXYZ,:observacao,:diagnostico");

} // namespace

TDExame::TDExame(TDMVovaveruze& dm)
    : m_dm(dm), m_browse(dm.IBQueryExame), m_operation(dm.IBQueryExameOperation), m_pertence(dm) {}

// Compares each held text with the width of its EXAME column, as read at run time from the
// Firebird system tables. A column the query did not return gets -1 and is skipped. With a width
// of 10, an 11-character PROGRAMA raises and a 10-character one passes. The first overlong column
// in list order is the one reported.
void TDExame::ConferirTextos() {
    const TValoresExame& v = m_valores;
    const QList<std::pair<QString, QString>> textos = {{"PROGRAMA", v.programa},
                                                       {"ESTRATEGIA", v.estrategia},
                                                       {"OLHO", v.olho},
                                                       {"MONITORAMC", v.monitoraMC},
                                                       {"TAMESTIMULO", v.tamEstimulo},
                                                       {"CORESTIMULO", v.corEstimulo},
                                                       {"TIPOFIXACAO", v.tipoFixacao},
                                                       {"LIMIARFOVEAL", v.limiarFoveal},
                                                       {"ACUIDADE", v.acuidade},
                                                       {"PF", v.pf},
                                                       {"FN", v.fn},
                                                       {"FP", v.fp},
                                                       {"FLUTUACAO", v.flutuacao},
                                                       {"GHT", v.ght}};
    // The widths as this database has them, so that the check holds for every schema version.
    m_operation.SetSQL(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$CHARACTER_LENGTH AS LARGURA "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'EXAME' AND F.RDB$CHARACTER_LENGTH IS NOT NULL"));
    m_operation.Open();
    QHash<QString, int> larguras;
    // TRIM strips the padding of the system table's fixed-width names, so the keys match the plain
    // names in textos.
    for (; !m_operation.Eof(); m_operation.Next())
        larguras.insert(m_operation.AsString("COLUNA"), m_operation.AsInteger("LARGURA"));
    m_operation.Close();
    for (const auto& [coluna, texto] : textos) {
        const int largura = larguras.value(coluna, -1);
        if (largura >= 0 && texto.size() > largura)
            throw VzError(QStringLiteral("O exame não pode ser gravado: o campo %1 (\"%2\") tem "
                                         "%3 caracteres, e o banco de dados aceita no máximo %4.")
                              .arg(coluna, texto)
                              .arg(texto.size())
                              .arg(largura));
    }
}

int TDExame::SaveExame() {
    // Runs before the TWork is created, so an overlong text raises before any statement has been
    // written or rolled back.
    ConferirTextos();
    const TValoresExame& v = m_valores;
    // The exam and its link are stored together or not at all.
    TDMVovaveruze::TWork work(m_dm);
    // The procedure hands back the number it gave, the highest of all exams.
    const int idExame = Procedure::Execute(m_operation, kInsertExame,
                                           {{"id", 0},
                                            {"idPaciente", v.idPaciente},
                                            {"idade", v.idade},
                                            {"data", v.data},
                                            {"hora", v.hora},
                                            {"programa", v.programa},
                                            {"estrategia", v.estrategia},
                                            {"olho", v.olho},
                                            {"monitoraMC", v.monitoraMC},
                                            {"tamEstimulo", v.tamEstimulo},
                                            {"corEstimulo", v.corEstimulo},
                                            {"tipoFixacao", v.tipoFixacao},
                                            {"limiarFoveal", v.limiarFoveal},
                                            {"acuidade", v.acuidade},
                                            {"rxEsf", v.rxEsf},
                                            {"rxCil", v.rxCil},
                                            {"rxEixo", v.rxEixo},
                                            {"diamPup", v.diamPup},
                                            {"duracao", v.duracao},
                                            {"PF", v.pf},
                                            {"FN", v.fn},
                                            {"FP", v.fp},
                                            {"totalPonto", v.totalPontos},
                                            {"flutuacao", v.flutuacao},
                                            {"MD", v.md},
                                            {"PSD", v.psd},
                                            {"SF", v.sf},
                                            {"CPSD", v.cpsd},
                                            {"GHT", v.ght},
                                            {"background", v.background},
                                            {"fileXYZ", TextLines::Join(v.fileXYZ)},
                                            {"observacao", TextLines::Join(v.observacao)},
                                            {"diagnostico", TextLines::Join(v.diagnostico)}})
                            .value(0)
                            .toInt();

    // The doctor is looked up by name inside the same transaction. When several doctors share that
    // name, the ID comes from the row the dataset is on after Open.
    m_operation.SetSQL(QStringLiteral("SELECT * FROM MEDICO WHERE nome = :nome"));
    m_operation.SetParam("nome", v.nomeMedico);
    m_operation.Open();
    const int idMedico = m_operation.AsInteger("ID");
    m_operation.Close();

    // The link is written inside the same work, so a failure here also rolls back the exam insert.
    m_pertence.LinkExame(idMedico, v.idPaciente, idExame);
    work.Commit();
    // The held values get the new IDs only after Commit returns; when Commit raises, they keep
    // their previous IDs.
    m_valores.idExame = idExame;
    m_valores.idMedico = idMedico;
    return idExame;
}

// Both IDs come from the browse dataset's current row. They are read before the work starts,
// because finishing the work reopens the datasets.
void TDExame::DeleteExame() {
    const int idExame = m_browse.AsInteger("ID");
    const int idPaciente = m_browse.AsInteger("IDPACIENTE");
    {
        TDMVovaveruze::TWork work(m_dm);
        // The link row is read on the patient operation dataset, which leaves m_operation free for
        // the delete procedure below.
        TDataSet& links = m_dm.IBQueryPacienteOperation;
        links.SetSQL(QStringLiteral("SELECT * FROM Pertence WHERE idExame = :idExame"));
        links.SetParam("idExame", idExame);
        links.Open();
        const int idMedico = links.AsInteger("IDMEDICO");
        links.Close();
        m_pertence.UnlinkExame(idMedico, idPaciente, idExame);
        // Any exception from this point leaves the work uncommitted, and its destructor then rolls
        // back the unlink as well.
        if (m_entreComandos)
            m_entreComandos();
        Procedure::Execute(m_operation, QStringLiteral("Execute Procedure DeleteExameByID :ID"),
                           {{"ID", idExame}});
        work.Commit();
    }
    // Runs after the work has committed and reopened the datasets; the browse then lists every
    // exam, whatever it listed before.
    RefreshExames();
}

void TDExame::UpdateDiagnosticoObs(int idExame, const QStringList& diagnostico,
                                   const QStringList& observacao) {
    Procedure::Execute(
        m_operation,
        QStringLiteral("Execute Procedure UpdateDiagnosticoObsByID :ID,:diagnostico,:observacao"),
        {{"ID", idExame},
         {"diagnostico", TextLines::Join(diagnostico)},
         {"observacao", TextLines::Join(observacao)}});
}

// Replaces the browse result with sql. An empty param skips binding, for statements that have no
// parameters. Returns true when the new result has at least one row.
bool TDExame::selectBrowse(const QString& sql, const QString& param, const QVariant& value) {
    m_browse.SetSQL(sql);
    if (!param.isEmpty())
        m_browse.SetParam(param, value);
    m_browse.Open();
    return !m_browse.IsEmpty();
}

void TDExame::RefreshExames() {
    selectBrowse(QStringLiteral("SELECT * FROM Exame ORDER BY ID ASC"), {}, {});
}

void TDExame::SelectExamesPaciente(int idPaciente) {
    selectBrowse(
        QStringLiteral("SELECT * FROM Exame WHERE idPaciente = :idpaciente ORDER BY ID ASC"),
        "idpaciente", idPaciente);
}

bool TDExame::SelectExame(int idExame) {
    return selectBrowse(QStringLiteral("SELECT * FROM Exame WHERE ID = :ID"), "ID", idExame);
}

// A doctor who wrote "Glaucoma" finds it by "glauc": both sides are compared in capitals, with
// the database's rules for accented letters, as the patient name search does.
bool TDExame::FindByDiagnostico(const QString& padrao) {
    return selectBrowse(
        QStringLiteral("SELECT * FROM Exame WHERE Upper(diagnostico) LIKE :diagnostico"),
        "diagnostico", padrao.toUpper());
}

// Matches the observation column the same way FindByDiagnostico matches the diagnosis. The caller
// supplies the wildcards, so a pattern without % matches only a whole text equal to it.
bool TDExame::FindByObservacao(const QString& padrao) {
    return selectBrowse(
        QStringLiteral("SELECT * FROM Exame WHERE Upper(observacao) LIKE :observacao"),
        "observacao", padrao.toUpper());
}

bool TDExame::FindByData(const QDate& data) {
    // An exact match on the exam date; the time is stored in a separate column and plays no part.
    return selectBrowse(QStringLiteral("SELECT * FROM Exame WHERE data = :data"), "data", data);
}

// True when no exam row carries that patient ID, which includes an ID that no patient has.
bool TDExame::PacienteSemExames(int idPaciente) {
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Exame WHERE idPaciente = :ID"));
    m_operation.SetParam("ID", idPaciente);
    return !m_operation.Exists();
}

// Binds the four parameters shared by the two earlier-exam queries. Binding is by name, so the
// order of these calls need not follow the query.
void TDExame::bindEarlier(int idPaciente, const QString& programa, const QString& olho,
                          const QString& estrategia) {
    m_operation.SetParam("idPaciente", idPaciente);
    m_operation.SetParam("programa", programa);
    m_operation.SetParam("estrategia", estrategia);
    m_operation.SetParam("olho", olho);
}

bool TDExame::ExistsExameAnterior(int idPaciente, const QString& programa, const QString& olho,
                                  const QString& estrategia) {
    // FIRST 1 with ORDER BY ID DESC keeps the exam with the highest ID among those of the same
    // patient, program, strategy and eye.
    m_operation.SetSQL(QStringLiteral(
        "SELECT FIRST 1 FILEXYZ FROM Exame WHERE idPaciente  = :idPaciente AND programa   = "
        ":programa   AND estrategia = :estrategia AND olho       = :olho ORDER BY ID DESC"));
    bindEarlier(idPaciente, programa, olho, estrategia);
    return m_operation.Exists();
}

QStringList TDExame::GetFileXYZAnterior(int idPaciente, const QString& programa,
                                        const QString& olho, const QString& estrategia) {
    // Same search as ExistsExameAnterior, which tells beforehand whether there is a row to read.
    m_operation.SetSQL(QStringLiteral(
        "SELECT FIRST 1 fileXYZ FROM Exame WHERE idPaciente  = :idPaciente AND programa   = "
        ":programa   AND estrategia = :estrategia AND olho       = :olho ORDER BY ID DESC"));
    bindEarlier(idPaciente, programa, olho, estrategia);
    m_operation.Open();
    // The stored text is the line list that SaveExame joined; Split turns it back into lines.
    const QStringList lines = TextLines::Split(m_operation.AsString("FILEXYZ"));
    m_operation.Close();
    return lines;
}

// Looks up the patient of the browse dataset's current exam and leaves the operation dataset open
// on that row. Each caller reads its fields from it and then closes it.
void TDExame::readPaciente() {
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Paciente WHERE ID = :idPaciente"));
    m_operation.SetParam("idPaciente", m_browse.AsInteger("IDPACIENTE"));
    m_operation.Open();
}

QString TDExame::GetNomePaciente() {
    readPaciente();
    const QString nome = m_operation.AsString("NOME");
    m_operation.Close();
    return nome;
}

int TDExame::GetNumFichaPaciente() {
    readPaciente();
    const int ficha = m_operation.AsInteger("NUMFICHA");
    m_operation.Close();
    return ficha;
}

// Reads all five fields in one lookup, where each single getter runs a lookup of its own.
TPacienteDoExame TDExame::GetPaciente() {
    readPaciente();
    TPacienteDoExame p;
    p.id = m_operation.AsInteger("ID");
    p.numFicha = m_operation.AsInteger("NUMFICHA");
    p.nome = m_operation.AsString("NOME");
    p.dataNascimento = m_operation.AsDate("DATANASCIMENTO");
    p.idade = m_operation.AsInteger("IDADE");
    m_operation.Close();
    return p;
}

bool TDExame::LerDiagnosticoObs(int idExame, QStringList& diagnostico, QStringList& observacao) {
    m_operation.SetSQL(QStringLiteral("SELECT DIAGNOSTICO, OBSERVACAO FROM Exame WHERE ID = :ID"));
    m_operation.SetParam("ID", idExame);
    m_operation.Open();
    // Taken before the reads, which run whether or not a row was found.
    const bool found = !m_operation.IsEmpty();
    diagnostico = TextLines::Split(m_operation.AsString("DIAGNOSTICO"));
    observacao = TextLines::Split(m_operation.AsString("OBSERVACAO"));
    m_operation.Close();
    return found;
}

// Runs two lookups on the one operation dataset. The link row of the browse dataset's current exam
// gives the doctor ID, then a second statement replaces the first to read that doctor's name.
QString TDExame::GetNomeMedico() {
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Pertence WHERE idExame = :idExame"));
    m_operation.SetParam("idExame", m_browse.AsInteger("ID"));
    m_operation.Open();
    const int idMedico = m_operation.AsInteger("IDMEDICO");
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Medico WHERE ID = :ID"));
    m_operation.SetParam("ID", idMedico);
    m_operation.Open();
    const QString nome = m_operation.AsString("NOME");
    m_operation.Close();
    return nome;
}

#include "TempDatabase.h"

#include "core/VzError.h"
#include "records/DatabaseCreator.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TDataSet.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray fingerprint(const QString& normsFile) {
    QFile f(normsFile);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("missing:") + normsFile.toUtf8();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

// One template database per norms file, for the whole test process.
QString templateFor(const QString& normsFile) {
    static QTemporaryDir folder;
    static QHash<QByteArray, QString> made;
    const QByteArray key = fingerprint(normsFile);
    const auto it = made.constFind(key);
    if (it != made.constEnd())
        return it.value();
    const QString path = folder.filePath(QStringLiteral("modelo-%1.fdb").arg(made.size()));
    DatabaseCreator::CreateDatabase(path, normsFile);
    made.insert(key, path);
    return path;
}

} // namespace

TempDatabase::TempDatabase(const QString& normsFile) : m_path(m_home.file("VZ800.FDB")) {
    const QString norms =
        normsFile.isEmpty() ? m_home.file(QStringLiteral("schema/normalref.csv")) : normsFile;
    try {
        if (!QFile::copy(templateFor(norms), m_path))
            throw std::runtime_error("cannot copy the template database");
    } catch (const VzError& e) {
        throw std::runtime_error("cannot create the test database: " + e.message().toStdString());
    }
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_dm = std::make_unique<TDMVovaveruze>();
    const int result = m_dm->ConnectDatabase(m_path);
    if (result != 0)
        throw std::runtime_error("cannot connect to the test database: " + std::to_string(result));
}

TempDatabase::~TempDatabase() {
    m_dm.reset();
}

void TempDatabase::Reconnect() {
    m_dm.reset();
    m_dm = std::make_unique<TDMVovaveruze>();
    const int result = m_dm->ConnectDatabase(m_path);
    if (result != 0)
        throw std::runtime_error("cannot reconnect to the test database: " +
                                 std::to_string(result));
}

int TempDatabase::SaveDoctor(const QString& name, const QString& crm) {
    TBMedico medico(*m_dm);
    if (!medico.ValidateMedico(name, crm))
        throw std::runtime_error("doctor refused: " + medico.MotivoRecusa().toStdString());
    return medico.SaveNewMedico();
}

int TempDatabase::SavePatient(const QString& ficha, const QString& name, const QString& birth,
                              const QString& cpf) {
    TBPaciente paciente(*m_dm);
    if (!paciente.ValidatePaciente(ficha, QStringLiteral("1"), name, cpf, birth))
        throw std::runtime_error("patient refused: " + paciente.MotivoRecusa().toStdString());
    return paciente.SaveNewPaciente();
}

int TempDatabase::SavePeople(const People& people) {
    SaveDoctor(people.doctor, people.crm);
    return SavePatient(people.ficha, people.patient, people.birth, people.cpf);
}

std::pair<int, int> TempDatabase::ExamAndLinkRows(int idExame) {
    Reconnect();
    TDataSet q(*m_dm, QStringLiteral("linhas"),
               QStringLiteral("SELECT (SELECT COUNT(*) FROM EXAME WHERE ID = :E) AS EXAMES, "
                              "(SELECT COUNT(*) FROM PERTENCE WHERE IDEXAME = :E) AS VINCULOS "
                              "FROM RDB$DATABASE"));
    q.SetParam(QStringLiteral("E"), idExame);
    q.Open();
    const std::pair<int, int> n{q.AsInteger(QStringLiteral("EXAMES")),
                                q.AsInteger(QStringLiteral("VINCULOS"))};
    q.Close();
    m_dm->DisconnectDatabase();
    return n;
}

bool FirebirdServerListening() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return open;
}

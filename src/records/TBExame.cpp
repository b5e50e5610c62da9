#include "records/TBExame.h"

#include "core/Convert.h"
#include "core/VzError.h"
#include "records/DatabaseError.h"
#include "records/TDMVovaveruze.h"
#include "records/TextLines.h"

TBExame::TBExame(TDMVovaveruze& dm) : m_dm(dm), m_dados(std::make_unique<TDExame>(dm)) {}

void TBExame::OpenForPaciente(const QString& idPaciente, const QString& numFicha,
                              const QString& idade, const QString& nome) {
    m_idPaciente = StrToInt(idPaciente);
    m_numFicha = StrToInt(numFicha);
    m_idade = StrToInt(idade);
    m_nomePaciente = nome;
    m_dados = std::make_unique<TDExame>(m_dm);
    TValoresExame& v = m_dados->Valores();
    v.idPaciente = m_idPaciente;
    v.numFicha = m_numFicha;
    v.idade = m_idade;
    v.nomePaciente = m_nomePaciente;
}

void TBExame::SetExame(const TValoresExame& valores, const TDadosPac& dadosPac) {
    m_valores = valores;
    m_dadosPac = dadosPac;
    m_dados->Valores() = valores;
}

void TBExame::CommitAll() {
    if (!m_dm.CommitAndReopenAll())
        throw DatabaseError(QStringLiteral("Não foi possível gravar e reabrir os dados"));
}

void TBExame::SelectExamesPacienteAtual() {
    m_dados->SelectExamesPaciente(m_dm.IBQueryPaciente.AsInteger("ID"));
    m_dados->Browse().Last();
}

void TBExame::SelectExamesPacienteAt(int idPaciente, int idExame) {
    m_dados->SelectExamesPaciente(idPaciente);
    TDataSet& browse = m_dados->Browse();
    browse.First();
    while (!browse.Eof() && browse.AsInteger("ID") != idExame)
        browse.Next();
}

bool TBExame::PacienteSemExames() {
    return m_dados->PacienteSemExames(m_dm.IBQueryPaciente.AsInteger("ID"));
}

QString TBExame::GetNumFichaPaciente() {
    return QString::number(m_dados->GetNumFichaPaciente());
}

QString TBExame::PerguntaExclusao() {
    return QStringLiteral("Apagar o exame de %1 às %2 (%3, %4) do paciente %5?\n\nO exame será "
                          "excluído definitivamente, sem possibilidade de recuperação.")
        .arg(GetData().toString(QStringLiteral("dd/MM/yyyy")),
             GetHora().toString(QStringLiteral("hh:mm:ss")), GetPrograma(), GetOlho(),
             GetNomePaciente());
}

bool TBExame::GravarDiagnosticoObs(int idExame, const QStringList& diagnostico,
                                   const QStringList& observacao) {
    QStringList diagnosticoGravado, observacaoGravada;
    if (!m_dados->LerDiagnosticoObs(idExame, diagnosticoGravado, observacaoGravada))
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(idExame));
    if (diagnostico == diagnosticoGravado && observacao == observacaoGravada)
        return false;
    m_dados->UpdateDiagnosticoObs(idExame, diagnostico, observacao);
    return true;
}

QStringList& TBExame::LoadNomesMedicos(QStringList& nomes) {
    TDataSet& medicos = m_dm.IBQueryMedico;
    const TDataSet::TBookmark where = medicos.GetBookmark();
    for (medicos.First(); !medicos.Eof(); medicos.Next())
        nomes << medicos.AsString("NOME");
    medicos.GotoBookmark(where);
    return nomes;
}

QStringList TBExame::GetFileXYZ() const {
    return TextLines::Split(m_dados->Browse().AsString("FILEXYZ"));
}

int TBExame::GetID() const {
    return m_dados->Browse().AsInteger("ID");
}
int TBExame::GetIDPaciente() const {
    return m_dados->Browse().AsInteger("IDPACIENTE");
}
int TBExame::GetIdade() const {
    return m_dados->Browse().AsInteger("IDADE");
}
int TBExame::GetTotalPontos() const {
    return m_dados->Browse().AsInteger("TOTALPONTOS");
}
int TBExame::GetRxEixo() const {
    return m_dados->Browse().AsInteger("RXEIXO");
}
double TBExame::GetRxEsf() const {
    return m_dados->Browse().AsFloat("RXESF");
}
double TBExame::GetRxCil() const {
    return m_dados->Browse().AsFloat("RXCIL");
}
double TBExame::GetDiamPup() const {
    return m_dados->Browse().AsFloat("DIAMPUP");
}
QDate TBExame::GetData() const {
    return m_dados->Browse().AsDate("DATA");
}
QTime TBExame::GetHora() const {
    return m_dados->Browse().AsTime("HORA");
}
QTime TBExame::GetDuracao() const {
    return m_dados->Browse().AsTime("DURACAO");
}
QDateTime TBExame::GetDataAtualizacao() const {
    return m_dados->Browse().AsDateTime("DATA_ATUALIZACAO");
}
QString TBExame::GetPrograma() const {
    return m_dados->Browse().AsString("PROGRAMA");
}
QString TBExame::GetEstrategia() const {
    return m_dados->Browse().AsString("ESTRATEGIA");
}
QString TBExame::GetOlho() const {
    return m_dados->Browse().AsString("OLHO");
}
QString TBExame::GetTamEstimulo() const {
    return m_dados->Browse().AsString("TAMESTIMULO");
}
QString TBExame::GetCorEstimulo() const {
    return m_dados->Browse().AsString("CORESTIMULO");
}
QString TBExame::GetLimiarFoveal() const {
    return m_dados->Browse().AsString("LIMIARFOVEAL");
}
QString TBExame::GetAcuidade() const {
    return m_dados->Browse().AsString("ACUIDADE");
}
QString TBExame::GetPF() const {
    return m_dados->Browse().AsString("PF");
}
QString TBExame::GetFN() const {
    return m_dados->Browse().AsString("FN");
}
QString TBExame::GetFP() const {
    return m_dados->Browse().AsString("FP");
}
QString TBExame::GetFlutuacao() const {
    return m_dados->Browse().AsString("FLUTUACAO");
}
QString TBExame::GetDiagnostico() const {
    return m_dados->Browse().AsString("DIAGNOSTICO");
}
QString TBExame::GetObservacao() const {
    return m_dados->Browse().AsString("OBSERVACAO");
}

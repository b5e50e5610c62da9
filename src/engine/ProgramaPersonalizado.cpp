#include "engine/ProgramaPersonalizado.h"

#include "core/AppHome.h"
#include "core/Cp1252.h"
#include "core/TSearchDir.h"
#include "engine/UConstantes.h"
#include "exam/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace {

const QString kMascara = QStringLiteral("*.personal");

bool inteiro(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Quadrants as the editor counts them (1 upper right, 2 upper left, 3 lower left, 4 lower
// right). A point the conversion to whole degrees put on an axis belongs to either side.
bool noQuadrante(QPoint p, int q) {
    switch (q) {
    case 1:
        return p.x() >= 0 && p.y() >= 0;
    case 2:
        return p.x() <= 0 && p.y() >= 0;
    case 3:
        return p.x() <= 0 && p.y() <= 0;
    default:
        return p.x() >= 0 && p.y() <= 0;
    }
}

bool umPorQuadrante(const std::array<QPoint, 4>& pontos) {
    std::array<int, 4> q = {1, 2, 3, 4};
    do {
        bool cabe = true;
        for (std::size_t i = 0; i < 4 && cabe; ++i)
            cabe = noQuadrante(pontos[i], q[i]);
        if (cabe)
            return true;
    } while (std::next_permutation(q.begin(), q.end()));
    return false;
}

void conferirIniciais(const std::array<int, 4>& iniciais, const std::vector<QPoint>& pontos) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (iniciais[i] < 0 || iniciais[i] >= int(pontos.size()))
            throw VzError(QStringLiteral("o ponto inicial %1 não existe no arquivo de pontos")
                              .arg(iniciais[i]));
        if (i > 0 && iniciais[i] <= iniciais[i - 1])
            throw VzError(
                QStringLiteral("os pontos iniciais não estão em ordem crescente e distintos"));
    }
    std::array<QPoint, 4> p;
    for (std::size_t i = 0; i < 4; ++i)
        p[i] = pontos[std::size_t(iniciais[i])];
    if (!umPorQuadrante(p))
        throw VzError(QStringLiteral("os pontos iniciais não são um por quadrante"));
}

void conferirQuantidade(qsizetype n) {
    if (n < 4)
        throw VzError(QStringLiteral("o programa tem %1 pontos; são precisos ao menos 4").arg(n));
    if (n > ProgramaPersonalizado::kMaxPontos)
        throw VzError(QStringLiteral("o programa tem %1 pontos; o máximo é %2")
                          .arg(n)
                          .arg(ProgramaPersonalizado::kMaxPontos));
}

QPoint pontoDe(const QString& linha) {
    const qsizetype cut = linha.indexOf('%');
    int x = 0, y = 0;
    if (cut < 0 || !inteiro(linha.left(cut), x) || !inteiro(linha.mid(cut + 1), y))
        throw VzError(
            QStringLiteral("a linha \"%1\" não é um ponto x%y em graus inteiros").arg(linha));
    return {x, y};
}

void gravarArquivo(const QString& caminho, const QStringList& linhas) {
    QFile file(caminho);
    // A file that appeared in the meantime is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                            .arg(caminho, file.errorString()));
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += Cp1252::encode(l) + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        file.remove();
        throw FileError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, why));
    }
}

} // namespace

QString ProgramaPersonalizado::Pasta() {
    const QString pasta = AppHome::file(QStringLiteral("Programas/Personalizado"));
    if (!QDir().mkpath(pasta))
        throw FileError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    return pasta;
}

QString ProgramaPersonalizado::ArquivoPontosDe(const QString& arquivoDescricao) {
    return arquivoDescricao.left(arquivoDescricao.indexOf('.') + 1) + QStringLiteral("pontos");
}

std::vector<QPoint> ProgramaPersonalizado::LerPontos(const QString& caminho) {
    std::vector<QPoint> pontos;
    for (const QString& linha : ReadProgramFile(caminho))
        pontos.push_back(pontoDe(linha));
    return pontos;
}

TProgr ProgramaPersonalizado::Ler(const QString& pasta, const QString& arquivoDescricao) {
    const QStringList linhas = ReadProgramFile(QDir(pasta).filePath(arquivoDescricao));
    if (linhas.size() != 8)
        throw VzError(QStringLiteral("o arquivo tem %1 linhas em vez de 8").arg(linhas.size()));
    TProgr p;
    p.nome = linhas[0];
    p.descricao = linhas[1];
    p.tipo = linhas[2];
    p.anguloMax = linhas[3].trimmed();
    p.arquivoPontos = ArquivoPontosDe(arquivoDescricao);
    if (p.nome.trimmed().isEmpty())
        throw VzError(QStringLiteral("o programa não tem nome"));
    int angulo = 0;
    if (!inteiro(p.anguloMax, angulo) || angulo <= 0)
        throw VzError(QStringLiteral("o ângulo máximo \"%1\" não é um número inteiro positivo")
                          .arg(linhas[3]));
    for (std::size_t i = 0; i < 4; ++i) {
        if (!inteiro(linhas[int(i) + 4], p.pontosIniciais[i]))
            throw VzError(QStringLiteral("o ponto inicial \"%1\" não é um número inteiro")
                              .arg(linhas[int(i) + 4]));
    }
    const QString pontosPath = QDir(pasta).filePath(p.arquivoPontos);
    if (!QFileInfo::exists(pontosPath))
        throw VzError(QStringLiteral("falta o arquivo de pontos %1").arg(p.arquivoPontos));
    const std::vector<QPoint> pontos = LerPontos(pontosPath);
    conferirQuantidade(qsizetype(pontos.size()));
    conferirIniciais(p.pontosIniciais, pontos);
    return p;
}

ProgramaPersonalizado::Lista ProgramaPersonalizado::Carregar(const QString& pasta) {
    Lista lista;
    TSearchDir busca;
    busca.FindFiles(pasta, kMascara, false);
    for (int n = 0; n < busca.FileCount(0); ++n) {
        const QString arquivo = busca.FileName(0, n);
        try {
            lista.programas.push_back(Ler(pasta, arquivo));
        } catch (const VzError& e) {
            lista.ignorados << arquivo + QStringLiteral(": ") + e.message();
        }
    }
    return lista;
}

TProgr ProgramaPersonalizado::Procurar(const QString& pasta, const QString& nomeOuArquivo) {
    const Lista lista = Carregar(pasta);
    std::vector<TProgr> achados;
    for (const TProgr& p : lista.programas) {
        const QString base = p.arquivoPontos.left(p.arquivoPontos.indexOf('.'));
        if (p.nome == nomeOuArquivo || base == nomeOuArquivo)
            achados.push_back(p);
    }
    if (achados.size() == 1)
        return achados.front();
    if (achados.empty()) {
        QString msg = QStringLiteral("Programa personalizado \"%1\" não encontrado em %2.")
                          .arg(nomeOuArquivo, pasta);
        if (!lista.ignorados.isEmpty())
            msg += QStringLiteral(" Arquivos ignorados: ") +
                   lista.ignorados.join(QStringLiteral("; "));
        throw ProgramaNaoEncontrado(msg);
    }
    QStringList arquivos;
    for (const TProgr& p : achados)
        arquivos << p.arquivoPontos.left(p.arquivoPontos.indexOf('.'));
    throw VzError(QStringLiteral("Há %1 programas personalizados chamados \"%2\" (%3); indique o "
                                 "nome do arquivo.")
                      .arg(achados.size())
                      .arg(nomeOuArquivo, arquivos.join(QStringLiteral(", "))));
}

QString ProgramaPersonalizado::NomeBase(const QDateTime& momento) {
    return momento.toString(QStringLiteral("ddMMyy_HHmmss"));
}

QString ProgramaPersonalizado::Gravar(const QString& pasta, const Novo& programa,
                                      const QDateTime& momento) {
    if (programa.nome.trimmed().isEmpty())
        throw VzError(QStringLiteral("Deve ser definido o nome do programa personalizado."));
    for (const QString& texto : {programa.nome, programa.descricao}) {
        if (texto.contains('\n') || texto.contains('\r'))
            throw VzError(QStringLiteral("O nome e a descrição devem caber numa linha."));
    }
    if (programa.anguloMax <= 0 || programa.anguloMax > kAnguloMaximo)
        throw VzError(
            QStringLiteral("O ângulo máximo deve estar entre 1 e %1 graus.").arg(kAnguloMaximo));
    try {
        conferirQuantidade(programa.coordenadas.size());
        std::vector<QPoint> pontos;
        std::set<QString> vistos;
        for (const QString& c : programa.coordenadas) {
            pontos.push_back(pontoDe(c));
            if (!vistos.insert(c).second)
                throw VzError(QStringLiteral("o ponto %1 aparece mais de uma vez").arg(c));
        }
        if (programa.iniciais.size() != 4)
            throw VzError(QStringLiteral("são precisos quatro pontos iniciais"));
        std::array<int, 4> iniciais{};
        std::copy(programa.iniciais.begin(), programa.iniciais.end(), iniciais.begin());
        std::sort(iniciais.begin(), iniciais.end());
        conferirIniciais(iniciais, pontos);

        const QDir dir(pasta);
        const QString base = NomeBase(momento);
        QString nome = base;
        for (int n = 2; QFileInfo::exists(dir.filePath(nome + QStringLiteral(".pontos"))) ||
                        QFileInfo::exists(dir.filePath(nome + QStringLiteral(".personal")));
             ++n)
            nome = base + QStringLiteral("_") + QString::number(n);

        QStringList descricao = {programa.nome, programa.descricao,
                                 programa.polar ? kTipoPolar : kTipoCartesiano,
                                 QString::number(programa.anguloMax)};
        for (int i : iniciais)
            descricao << QString::number(i);
        const QString pontosPath = dir.filePath(nome + QStringLiteral(".pontos"));
        gravarArquivo(pontosPath, programa.coordenadas);
        try {
            gravarArquivo(dir.filePath(nome + QStringLiteral(".personal")), descricao);
        } catch (...) {
            QFile::remove(pontosPath);
            throw;
        }
        return nome + QStringLiteral(".personal");
    } catch (const FileError&) {
        throw;
    } catch (const VzError& e) {
        throw VzError(QStringLiteral("O programa não pode ser salvo: %1.").arg(e.message()));
    }
}

void ProgramaPersonalizado::Selecionar(TEstadoExame& state, const TProgr& programa, int indice) {
    state.arquivoPersonalizado = programa.arquivoPontos;
    state.faixaPersonalizado = programa.anguloMax.toInt();
    state.indicePersonalizado = indice;
    state.sementesPersonalizado = programa.pontosIniciais;
}

void ProgramaPersonalizado::ConferirExameAnterior(const QStringList& anteriores,
                                                  const std::vector<QPoint>& pontos) {
    bool iguais = anteriores.size() == qsizetype(pontos.size());
    for (qsizetype i = 0; iguais && i < anteriores.size(); ++i) {
        const QStringList f = anteriores[i].split('%');
        iguais = f.size() >= 2 && f[0].trimmed().toInt() == pontos[std::size_t(i)].x() &&
                 f[1].trimmed().toInt() == pontos[std::size_t(i)].y();
    }
    if (!iguais)
        throw VzError(QStringLiteral("O exame anterior em Limiar Completo deste olho não foi feito "
                                     "com este programa personalizado; escolha outra estratégia."));
}

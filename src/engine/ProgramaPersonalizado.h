#pragma once

// Personal test programs: a points file (".pontos", a test-program file) and a description file
// (".personal", eight lines: name, description, grid type, largest angle, and the line indices
// of the four initial points in ascending order) that share one base name in
// Programas/Personalizado of the application folder.

#include "core/VzError.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct TEstadoExame;

// One description file as the chooser lists it.
struct TProgr {
    QString nome;
    QString descricao;
    QString tipo;          // "polar" or "nenhum" (cartesian)
    QString anguloMax;     // the grid's largest angle, whole degrees, as typed
    QString arquivoPontos; // the points file's name, in the same folder
    std::array<int, 4> pontosIniciais{};
};

namespace ProgramaPersonalizado {

// The engine's tables hold one entry per point, and a point's index is a byte.
constexpr int kMaxPontos = 255;
// The largest angle a grid may span: the mirror reaches positions up to this eccentricity, and
// the picture's scale stays above two pixels per degree so that no grid step rounds to zero.
constexpr int kAnguloMaximo = 80;

const QString kTipoPolar = QStringLiteral("polar");
const QString kTipoCartesiano = QStringLiteral("nenhum");

// Programas/Personalizado of the application folder, created when missing. Raises FileError
// when it cannot be created.
QString Pasta();

// The points file's name of a description file: its name up to and including the first ".",
// followed by "pontos".
QString ArquivoPontosDe(const QString& arquivoDescricao);
// The whole-degree points of a points file, in file order. Raises FileError or VzError.
std::vector<QPoint> LerPontos(const QString& caminho);

// Reads one description file and checks it against its points file: exactly eight lines, a
// name, a whole largest angle above zero, a points file of 4 to 255 whole-degree points, and
// four initial points, ascending, one in each quadrant. Raises VzError naming the fault.
TProgr Ler(const QString& pasta, const QString& arquivoDescricao);

struct Lista {
    std::vector<TProgr> programas;
    QStringList ignorados; // "file name: reason" for each description file left out
};
// Every description file of the folder (alphabetical), the faulty ones left out with a note.
Lista Carregar(const QString& pasta);

// No personal program of that name.
class ProgramaNaoEncontrado : public VzError {
public:
    using VzError::VzError;
};
// A program found by its name, or by its base name. Raises ProgramaNaoEncontrado when none
// matches, VzError when several do.
TProgr Procurar(const QString& pasta, const QString& nomeOuArquivo);

// What the editor saves.
struct Novo {
    QStringList coordenadas; // "x%y", in the order the points were added
    QList<int> iniciais;     // positions in coordenadas of the four initial points
    QString nome;
    QString descricao;
    bool polar = false;
    int anguloMax = 0;
};
// The base name for a save at a moment: date "ddmmyy", "_", time "hhnnss".
QString NomeBase(const QDateTime& momento);
// Writes the pair under the base name of the moment; when a program of that name already
// exists, a suffix "_2", "_3", ... keeps both. Checks the program first (a name, one-line
// texts, 4 to 255 distinct points, four initial points, a largest angle from 1 to 80) and
// raises VzError without writing anything. Returns the description file's name.
QString Gravar(const QString& pasta, const Novo& programa, const QDateTime& momento);

// A fast strategy starts from the newest earlier full-threshold exam of "Personalizado": it
// must have been made on the same points, in the same order. Raises VzError when not.
void ConferirExameAnterior(const QStringList& anteriores, const std::vector<QPoint>& pontos);

// Makes the program the exam state's personal program: its points file, its grid range and
// its initial points as the seeds of the staircases.
void Selecionar(TEstadoExame& state, const TProgr& programa, int indice);

} // namespace ProgramaPersonalizado

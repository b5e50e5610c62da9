#pragma once

#include "UiFixture.h"
#include "ui/exames/TfrmExames.h"

#include <memory>

class TDBGrid;

// The demo register with exams spread over its patients: Maria (the demo's exam and two more),
// José (one, diagnosis in capitals, observation with an accent), Antônio (one); Ana has none.
class ExamesTest : public UiTest {
protected:
    ExamesTest();

    int maria() const { return pacientes[0]; }
    int jose() const { return pacientes[1]; }
    int ana() const { return pacientes[3]; }

    // The browser opened, as the patient screen opens it, for a demo patient (index into
    // DemoRows::kPacientes) and shown.
    TfrmExames& Abrir(int indice);
    TfrmExames& browser() { return *m_browser; }
    // Closes the browser; before the test reconnects, whose new data module the window's grid
    // would not know.
    void Fechar() { m_browser.reset(); }
    TDBGrid& Grade(QWidget& window, const char* name);

    // The IDs of the rows a grid over the exam list shows, top to bottom.
    QList<int> IdsListados();
    int IdAtual();
    // Clicks the cell of a row (by exam ID) in an exam grid; double clicks with duplo.
    void ClicarExame(TDBGrid& grid, int idExame, bool duplo = false);
    // (exam rows, link rows) stored for an exam.
    std::pair<int, int> Linhas(int idExame);
    QString Coluna(int idExame, const QString& coluna);
    // The names of the buttons of a window that are enabled, of those given.
    static QStringList Habilitados(QWidget& window, const QStringList& names);

    // The exams of the fixture, by patient.
    int exameDemo = 0;
    QList<int> examesMaria; // oldest to newest, the demo's first
    int exameJose = 0;
    int exameAntonio = 0;

private:
    std::unique_ptr<TfrmExames> m_browser;
};

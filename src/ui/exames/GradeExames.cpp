/*
 * Builds the exam grid bound to the data module's exam query in one of its two forms. Both forms
 * have the same sixteen visible columns, each a query field with its title and width; only the
 * pupil column's title and width differ. The browser form adds one more column, which it hides.
 */
#include "ui/exames/GradeExames.h"

#include "records/TDMVovaveruze.h"
#include "ui/common/TDBGrid.h"

TDBGrid* NovaGradeExames(TDMVovaveruze& dm, GradeExames grade, QWidget* parent) {
    const bool navegador = grade == GradeExames::Navegador;
    QList<TGridColumn> colunas = {
        {QStringLiteral("IDADE"), QStringLiteral("Idade"), 50},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 85},
        {QStringLiteral("HORA"), QStringLiteral("Hora"), 70},
        {QStringLiteral("PROGRAMA"), QStringLiteral("Programa"), 120},
        {QStringLiteral("ESTRATEGIA"), QStringLiteral("Estratégia"), 110},
        {QStringLiteral("OLHO"), QStringLiteral("Olho"), 100},
        {QStringLiteral("LIMIARFOVEAL"), QStringLiteral("Limiar Foveal"), 90},
        {QStringLiteral("ACUIDADE"), QStringLiteral("Acuidade"), 70},
        {QStringLiteral("RXESF"), QStringLiteral("RxEsf"), 55},
        {QStringLiteral("RXCIL"), QStringLiteral("RxCil"), 55},
        {QStringLiteral("RXEIXO"), QStringLiteral("Eixo"), 45},
        navegador ? TGridColumn{QStringLiteral("DIAMPUP"), QStringLiteral("Diametro Pupilar"), 110}
                  : TGridColumn{QStringLiteral("DIAMPUP"), QStringLiteral("Ø Pupilar"), 70},
        {QStringLiteral("PF"), QStringLiteral("Perda de Fixação"), 110},
        {QStringLiteral("FN"), QStringLiteral("Falso Negativo"), 100},
        {QStringLiteral("FP"), QStringLiteral("Falso Positivo"), 100},
        {QStringLiteral("FLUTUACAO"), QStringLiteral("Flutuação"), 80},
    };
    if (navegador)
        colunas.append({QStringLiteral("DATA_ATUALIZACAO"), QStringLiteral("DATA_ATUALIZACAO"), 0});
    auto* grid = new TDBGrid(dm.DataSourceQueryExame, colunas, parent);
    if (navegador)
        grid->setColumnHidden(int(colunas.size()) - 1, true);
    return grid;
}

#pragma once

class QWidget;
class TDBGrid;
class TDMVovaveruze;

// The exam list of the data module's exam query, as the exam browser and the exam search show
// it. The two differ in the pupil column's title and width, and in the browser's hidden last
// column: the update date that chooses the exam's normative set travels with the row.
enum class GradeExames { Navegador, Busca };

TDBGrid* NovaGradeExames(TDMVovaveruze& dm, GradeExames grade, QWidget* parent);

#include "setup/RunIndexCalculator.h"

#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/TBNormalRef.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"

RunIndices RunIndexCalculator::Calculate(const TEstadoExame& state) {
    const TExame& e = state.exame;
    TBNormalRef normalRef(m_factory());
    const GlobalIndices g = CalcIndices(
        normalRef, e.idade, e.flutuacao, NormSetSelector::value(), state.pontos, e.estrategia,
        ProgramNameFromIndex(e.programa), EyeNameFromFlag(e.olho), T1Field::FromRun);
    return {g.md, g.psd, g.sf, g.cpsd};
}
